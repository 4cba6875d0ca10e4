/*
 * Places text by decoding it to code points, splitting them into lines and walking a pen along
 * each baseline from top to bottom. The line breaker and the placing loop take their advances from
 * the same font at the same pixel size, so measured widths match what is placed. Texture
 * coordinates are filled in last, because fetching glyphs can change the atlas size they depend
 * on.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

namespace Platform::Ui {
namespace {

// A half-open range of indices into the decoded text, with the sum of its advances.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last code point drawn
    float width = 0;
};

class LineBreaker {
public:
    LineBreaker(Font& font, int pixelSize, float maxWidth)
        : _font(font), _pixelSize(pixelSize), _maxWidth(maxWidth) {}

    // The loop runs one step past the text to close the last paragraph too. Even empty text thus
    // gives one line, which keeps lines.size() - 1 in Build from wrapping below zero.
    std::vector<Line> Break(const std::u32string& text) {
        std::size_t begin = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == U'\n') {
                BreakParagraph(text, begin, i);
                begin = i + 1;
            }
        }
        return std::move(_lines);
    }

private:
    float Advance(char32_t code) { return _font.GetGlyph(code, _pixelSize).advance; }

    float Width(const std::u32string& text, std::size_t begin, std::size_t end) {
        float width = 0;
        for (std::size_t i = begin; i < end; ++i) {
            width += Advance(text[i]);
        }
        return width;
    }

    // Fills lines greedily; lastSpace equal to end means no space seen on this line. With advances
    // of 10 and a limit of 40, "ab cd" overflows at d, is cut at the space into "ab" of width 20,
    // and goes on from c with width 10 before d is added.
    void BreakParagraph(const std::u32string& text, std::size_t begin, std::size_t end) {
        std::size_t lineBegin = begin;
        std::size_t lastSpace = end;
        float width = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const float advance = Advance(text[i]);
            // A space never forces a break. Without the check on lineBegin, a glyph wider than the
            // limit would leave an empty line before it.
            if (text[i] != U' ' && i > lineBegin && width + advance > _maxWidth) {
                const bool atSpace = lastSpace != end && lastSpace >= lineBegin;
                const std::size_t cut = atSpace ? lastSpace : i;
                _lines.push_back({lineBegin, cut, Width(text, lineBegin, cut)});
                lineBegin = atSpace ? cut + 1 : cut;
                lastSpace = end;
                width = Width(text, lineBegin, i);
            }
            if (text[i] == U' ') {
                lastSpace = i;
            }
            width += advance;
        }
        _lines.push_back({lineBegin, end, width});
    }

    Font& _font;
    int _pixelSize;
    float _maxWidth;
    std::vector<Line> _lines;
};

// The anchor's number holds column and row: MiddleRight is 5, so 5 % 3 = 2 aligns right and, in
// BlockTop, 5 / 3 = 1 centres vertically. Reordering the enum would break both.
float LineStart(const Rect& area, float width, TextAnchor anchor) {
    switch (static_cast<int>(anchor) % 3) {
        case 0:
            return area.min.x;
        case 1:
            return area.Center().x - width * 0.5f;
        default:
            return area.max.x - width;
    }
}

float BlockTop(const Rect& area, float height, TextAnchor anchor) {
    switch (static_cast<int>(anchor) / 3) {
        case 0:
            return area.max.y;
        case 1:
            return area.Center().y + height * 0.5f;
        default:
            return area.min.y + height;
    }
}

}  // namespace

TextLayout TextLayout::Build(Font& font, std::string_view utf8, int pixelSize, const Rect& area,
                             TextAnchor anchor) {
    const std::u32string text = DecodeUtf8(utf8);
    const std::vector<Line> lines = LineBreaker(font, pixelSize, area.Size().x).Break(text);
    const Font::Metrics metrics = font.GetMetrics(pixelSize);
    // Three lines of height 20 with ascender 15 and descender -5 make 40 + 15 + 5 = 60, so centred
    // text has its first baseline 30 - 15 = 15 above the centre.
    const float height = static_cast<float>(lines.size() - 1) * metrics.lineHeight +
                         metrics.ascender - metrics.descender;
    float baseline = BlockTop(area, height, anchor) - metrics.ascender;

    TextLayout layout;
    std::vector<glm::ivec2> atlasPositions;
    for (const Line& line : lines) {
        layout.lineWidths.push_back(line.width);
        float pen = LineStart(area, line.width, anchor);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& glyph = font.GetGlyph(text[i], pixelSize);
            // Glyphs without pixels give no quad but still move the pen.
            if (glyph.size.x > 0 && glyph.size.y > 0) {
                const glm::vec2 topLeft(pen + glyph.bearing.x, baseline + glyph.bearing.y);
                const glm::vec2 size(glyph.size);
                layout.glyphs.push_back(
                    {text[i],
                     {{topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}},
                     {}});
                // Kept in step with layout.glyphs, so that one index finds both in the loop below.
                atlasPositions.push_back(glyph.atlasPosition);
            }
            pen += glyph.advance;
        }
        baseline -= metrics.lineHeight;
    }
    // The atlas may have grown while the glyphs came in.
    const GlyphAtlas& atlas = font.Atlas(pixelSize);
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        Glyph& glyph = layout.glyphs[i];
        glyph.uv = atlas.UvRect(atlasPositions[i], glm::ivec2(glyph.rect.Size()));
    }
    return layout;
}

}  // namespace Platform::Ui
