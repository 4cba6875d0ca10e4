/*
 * Places text as glyph rectangles with texture coordinates inside an area whose y axis points up.
 * Place does the work for one pixel size: LineBreaker splits the decoded text into lines, the
 * anchor sets where they start, and a pen walks along each baseline. Build runs Place once; Fit
 * repeats it at smaller sizes until the glyphs lie inside, and falls back to Ellipsize at the
 * smallest size. Loading glyphs can grow the font's atlas, so texture coordinates are computed
 * last.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

namespace Platform::Ui {
namespace {

// A half-open range of code points; the width sums pen advances, not ink, and an empty line has
// begin equal to end.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last code point drawn
    float width = 0;
};

// The pen's move past text[i], kerned with the next code point before `end`.
float PenAdvance(Font& font, const std::u32string& text, std::size_t i, std::size_t end,
                 int pixelSize) {
    const float advance = font.GetGlyph(text[i], pixelSize).advance;
    return i + 1 < end ? advance + font.Kerning(text[i], text[i + 1], pixelSize) : advance;
}

class LineBreaker {
public:
    LineBreaker(Font& font, int pixelSize, float maxWidth)
        : _font(font), _pixelSize(pixelSize), _maxWidth(maxWidth) {}

    std::vector<Line> Break(const std::u32string& text) {
        std::size_t begin = 0;
        // Runs one step past the text to close the last paragraph. Empty text thus gives one empty
        // line and "a\n" gives two, so callers can count on at least one line.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == U'\n') {
                BreakParagraph(text, begin, i);
                begin = i + 1;
            }
        }
        // Moves the member out, so a breaker serves for a single text.
        return std::move(_lines);
    }

private:
    // Of text[begin, end), kerned up to `kernEnd` (the end, or the paragraph's for a line
    // that goes on).
    float Width(const std::u32string& text, std::size_t begin, std::size_t end,
                std::size_t kernEnd) {
        float width = 0;
        for (std::size_t i = begin; i < end; ++i) {
            width += PenAdvance(_font, text, i, kernEnd, _pixelSize);
        }
        return width;
    }

    void BreakParagraph(const std::u32string& text, std::size_t begin, std::size_t end) {
        std::size_t lineBegin = begin;
        // The value `end` means that the current line has no space to break at yet.
        std::size_t lastSpace = end;
        float width = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const float advance = PenAdvance(_font, text, i, end, _pixelSize);
            // A space never starts a new line, and a line keeps at least one code point, so a
            // glyph wider than the area cannot stall the loop. With advances of 10 and a maximum
            // of 50, "aaa bbb" overflows at the second 'b' and becomes "aaa" and "bbb", each 30
            // wide.
            if (text[i] != U' ' && i > lineBegin && width + advance > _maxWidth) {
                const bool atSpace = lastSpace != end && lastSpace >= lineBegin;
                const std::size_t cut = atSpace ? lastSpace : i;
                // Measured anew because the running width counts what follows the cut, and kerning
                // across it.
                _lines.push_back({lineBegin, cut, Width(text, lineBegin, cut, cut)});
                // The space at the cut belongs to neither line; a break inside a word drops
                // nothing.
                lineBegin = atSpace ? cut + 1 : cut;
                lastSpace = end;
                // Code points already passed since the cut move to the new line, the last of them
                // still kerned with text[i].
                width = Width(text, lineBegin, i, end);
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

float LineStart(const Rect& area, float width, TextAnchor anchor) {
    // Relies on the order of TextAnchor: the remainder by 3 is the column, the quotient in
    // BlockTop the row. MiddleRight is 5, so column 2 (right) and row 1 (middle).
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

// How far to move a line that starts at `start` so that its ink, which may reach past its
// advances (a 'T' or a 'j' at an edge), stays inside the area where it is narrow enough.
float InkShift(Font& font, const std::u32string& text, const Line& line, int pixelSize,
               const Rect& area, float start) {
    float pen = start;
    float left = start;
    float right = start;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        const Font::Glyph& glyph = font.GetGlyph(text[i], pixelSize);
        if (glyph.size.x > 0) {
            left = std::min(left, pen + glyph.bearing.x);
            right = std::max(right, pen + glyph.bearing.x + glyph.size.x);
        }
        pen += PenAdvance(font, text, i, line.end, pixelSize);
    }
    if (right > area.max.x) {
        // Moves left, but not so far that the left edge leaves the area. In an area from 0 to 100,
        // ink from 10 to 103 moves by -3; ink from 2 to 103 is too wide and moves by only -2, to
        // start at 0.
        return std::max(area.max.x - right, area.min.x - left);
    }
    return left < area.min.x ? area.min.x - left : 0.0f;
}

TextLayout Place(Font& font, const std::u32string& text, int pixelSize, const Rect& area,
                 TextAnchor anchor) {
    const std::vector<Line> lines = LineBreaker(font, pixelSize, area.Size().x).Break(text);
    const Font::Metrics metrics = font.GetMetrics(pixelSize);
    // The descender is negative below the baseline, so subtracting it adds height: two lines with
    // line height 20, ascender 15 and descender -5 take 20 + 15 + 5 = 40.
    const float height = static_cast<float>(lines.size() - 1) * metrics.lineHeight +
                         metrics.ascender - metrics.descender;
    float baseline = BlockTop(area, height, anchor) - metrics.ascender;

    TextLayout layout;
    layout.pixelSize = pixelSize;
    // Runs parallel to layout.glyphs: both grow together, so one index serves both below.
    std::vector<glm::ivec2> atlasPositions;
    for (const Line& line : lines) {
        layout.lineWidths.push_back(line.width);
        const float start = LineStart(area, line.width, anchor);
        float pen = start + InkShift(font, text, line, pixelSize, area, start);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& glyph = font.GetGlyph(text[i], pixelSize);
            // Glyphs without ink, such as spaces, get no rectangle but still move the pen.
            if (glyph.size.x > 0 && glyph.size.y > 0) {
                const glm::vec2 topLeft(pen + glyph.bearing.x, baseline + glyph.bearing.y);
                const glm::vec2 size(glyph.size);
                layout.glyphs.push_back(
                    {text[i],
                     {{topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}},
                     {}});
                atlasPositions.push_back(glyph.atlasPosition);
            }
            pen += PenAdvance(font, text, i, line.end, pixelSize);
        }
        baseline -= metrics.lineHeight;
    }
    // The atlas may have grown while the glyphs came in.
    const GlyphAtlas& atlas = font.Atlas(pixelSize);
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        TextLayout::Glyph& glyph = layout.glyphs[i];
        glyph.uv = atlas.UvRect(atlasPositions[i], glm::ivec2(glyph.rect.Size()));
    }
    return layout;
}

// The lines that fit the area's height at the size (at least one), the last cut short with an
// ellipsis until every glyph lies inside.
TextLayout Ellipsize(Font& font, const std::u32string& text, int pixelSize, const Rect& area,
                     TextAnchor anchor) {
    const std::vector<Line> lines = LineBreaker(font, pixelSize, area.Size().x).Break(text);
    const Font::Metrics metrics = font.GetMetrics(pixelSize);
    const float spare = area.Size().y - (metrics.ascender - metrics.descender);
    // The first line needs ascender minus descender, each further one a line height: a spare 30 at
    // line height 20 gives 2 lines. Negative spare is handled apart, as it cannot be converted to
    // an unsigned count.
    const std::size_t fitting =
        spare < 0 ? 1 : 1 + static_cast<std::size_t>(std::floor(spare / metrics.lineHeight));
    const std::size_t kept = std::clamp<std::size_t>(fitting, 1, lines.size());
    std::u32string head;
    for (std::size_t i = 0; i + 1 < kept; ++i) {
        // The newline makes Place end this line where it was broken here.
        head += text.substr(lines[i].begin, lines[i].end - lines[i].begin) + U'\n';
    }
    const Line& last = lines[kept - 1];
    TextLayout layout;
    // Each pass drops one more code point and lays everything out again. Stopping at last.begin
    // keeps `end` from running below the line, and that layout is taken even if it does not fit.
    for (std::size_t end = last.end;; --end) {
        std::u32string shown = head + text.substr(last.begin, end - last.begin);
        // Once the last line is used up, this also strips the newline before it, so the ellipsis
        // moves up to the end of the previous line.
        while (!shown.empty() && (shown.back() == U' ' || shown.back() == U'\n')) {
            shown.pop_back();
        }
        layout = Place(font, shown + TextLayout::Ellipsis, pixelSize, area, anchor);
        if (layout.Inside(area) || end == last.begin) {
            break;
        }
    }
    layout.cut = true;
    return layout;
}

}  // namespace

bool TextLayout::Inside(const Rect& area) const {
    // Judges the drawn rectangles, not line widths or heights, so text without visible glyphs
    // fits.
    return std::all_of(glyphs.begin(), glyphs.end(), [&](const Glyph& glyph) {
        return area.Contains(glyph.rect.min) && area.Contains(glyph.rect.max);
    });
}

TextLayout TextLayout::Build(Font& font, std::string_view utf8, int pixelSize, const Rect& area,
                             TextAnchor anchor) {
    return Place(font, DecodeUtf8(utf8), pixelSize, area, anchor);
}

TextLayout TextLayout::Fit(Font& font, std::string_view utf8, int pixelSize, int minPixelSize,
                           const Rect& area, TextAnchor anchor) {
    const std::u32string text = DecodeUtf8(utf8);
    TextLayout layout = Place(font, text, pixelSize, area, anchor);
    if (layout.Inside(area)) {
        return layout;
    }
    // The largest size that fits, taking fewer sizes as fitting the smaller.
    int low = std::clamp(minPixelSize, 1, pixelSize);
    // The full size has already failed. From 10 to 19, with 15 the largest that fits, the search
    // tries 14, 17, 15 and 16; each success replaces the layout with a larger one.
    int high = pixelSize - 1;
    const int smallest = low;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) / 2;
        TextLayout smaller = Place(font, text, middle, area, anchor);
        if (smaller.Inside(area)) {
            layout = std::move(smaller);
            found = true;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return found ? layout : Ellipsize(font, text, smallest, area, anchor);
}

}  // namespace Platform::Ui
