/*
 * Checks UTF-8 decoding, font loading and the placing of glyphs, with expected positions computed
 * from the font's own metrics instead of fixed pixel numbers. Advance gives the width of a run and
 * Pen takes a placed glyph back to its point on the baseline, so a layout can be compared letter
 * by letter. The fitting tests build on the same fixture and check that text shrinks no further
 * than it has to, and is cut with an ellipsis once the minimum size is reached. The kerning tests
 * at the end cover the one thing that Advance leaves out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <glm/common.hpp>
#include <stdexcept>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

namespace Platform::Ui {
namespace {

constexpr int Size = 20;

class TextLayoutTest : public ::testing::Test {
protected:
    // A plain sum of advances without kerning. It equals a line's width only if no neighbouring
    // pair in the text is kerned.
    float Advance(std::u32string_view text) {
        float width = 0;
        for (char32_t code : text) {
            width += font.GetGlyph(code, Size).advance;
        }
        return width;
    }
    // Where the pen stood on the baseline when it drew a glyph.
    glm::vec2 Pen(const TextLayout::Glyph& glyph) {
        // This reverses the placement: a glyph's rectangle starts one bearing right of the pen,
        // and its top lies one bearing above the baseline. A top at 112 with a bearing of 14 means
        // a baseline at 98.
        const Font::Glyph& metrics = font.GetGlyph(glyph.code, Size);
        return {glyph.rect.min.x - metrics.bearing.x, glyph.rect.max.y - metrics.bearing.y};
    }

    // Held by reference only; the fixture does not own the font.
    Font& font = *Font::Default();
    // Initialised from the font, so it has to stay declared after it.
    const Font::Metrics metrics = font.GetMetrics(Size);
};

TEST(Utf8Test, DecodesEveryLengthAndReplacesMalformedSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string points;
    };
    // Each byte that cannot belong to a valid sequence yields one U+FFFD, and decoding resumes at
    // the very next byte. A three-byte character cut after two bytes thus gives two replacements,
    // and an encoded surrogate gives three. The "b" stands in a literal of its own because it is a
    // hex digit and would otherwise be read as part of the escape before it.
    const Case cases[] = {
        {"ascii", "Ab", U"Ab"},
        {"two to four bytes", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x99\x82", U"\u00FC\u20AC\U0001F642"},
        {"stray continuation", "a\x80z", U"a\uFFFDz"},
        {"cut off at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"cut off by a new lead",
         "\xE2\x82"
         "b",
         U"\uFFFD\uFFFDb"},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.points);
    }
}

TEST(FontTest, RefusesAFileThatIsNotAFont) {
    // A missing file and a file with the wrong content are to fail with the same exception type.
    EXPECT_THROW(Font("/nonexistent/font.ttf"), std::runtime_error);
    const std::filesystem::path text =
        std::filesystem::temp_directory_path() / "tarrowind-not-a-font.ttf";
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the font is opened.
    std::ofstream(text) << "not a font";
    EXPECT_THROW(Font(text.string()), std::runtime_error);
    std::filesystem::remove(text);
}

TEST_F(TextLayoutTest, AlignsTheLineInEachOfTheNinePlaces) {
    // The area is 200 x 100 with its centre at (110, 70), and y grows upward.
    const Rect area{{10, 20}, {210, 120}};
    const float width = Advance(U"Hi");
    struct Case {
        TextAnchor anchor;
        float penX;
        float baseline;
    };
    // The line's height is centred on 70 and the baseline lies one ascender below its top. With an
    // ascender of 15 and a descender of -5, the top is at 80 and the baseline at 65. The descender
    // is negative, so subtracting it in the lower rows lifts the baseline off the bottom edge.
    const float middle = 70 + (metrics.ascender - metrics.descender) / 2 - metrics.ascender;
    const Case cases[] = {
        {TextAnchor::UpperLeft, 10, 120 - metrics.ascender},
        {TextAnchor::UpperCenter, 110 - width / 2, 120 - metrics.ascender},
        {TextAnchor::UpperRight, 210 - width, 120 - metrics.ascender},
        {TextAnchor::MiddleLeft, 10, middle},
        {TextAnchor::MiddleCenter, 110 - width / 2, middle},
        {TextAnchor::MiddleRight, 210 - width, middle},
        {TextAnchor::LowerLeft, 10, 20 - metrics.descender},
        {TextAnchor::LowerCenter, 110 - width / 2, 20 - metrics.descender},
        {TextAnchor::LowerRight, 210 - width, 20 - metrics.descender},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const TextLayout layout = TextLayout::Build(font, "Hi", Size, area, c.anchor);
        // Both counts stop the test on a mismatch, because the checks after them index into the
        // vectors.
        ASSERT_EQ(layout.glyphs.size(), 2u);
        ASSERT_EQ(layout.lineWidths.size(), 1u);
        EXPECT_FLOAT_EQ(layout.lineWidths[0], width);
        EXPECT_NEAR(Pen(layout.glyphs[0]).x, c.penX, 1e-3f);
        EXPECT_NEAR(Pen(layout.glyphs[0]).y, c.baseline, 1e-3f);
        // The second pen position is one advance of "H" further along, which relies on this pair
        // having no kerning.
        EXPECT_NEAR(Pen(layout.glyphs[1]).x, c.penX + Advance(U"H"), 1e-3f);
        EXPECT_NEAR(Pen(layout.glyphs[1]).y, c.baseline, 1e-3f);
    }
}

TEST_F(TextLayoutTest, MultiByteCharactersBecomeTheirOwnGlyphs) {
    const TextLayout layout =
        TextLayout::Build(font, "Grüße €", Size, {{0, 0}, {400, 50}}, TextAnchor::UpperLeft);
    std::u32string drawn;
    for (const TextLayout::Glyph& glyph : layout.glyphs) {
        drawn += glyph.code;
        const Font::Glyph& metrics = font.GetGlyph(glyph.code, Size);
        // The rectangle has the size of the glyph's bitmap, so text is drawn pixel for pixel
        // without scaling.
        EXPECT_EQ(glyph.rect.Size(), glm::vec2(metrics.size));
        EXPECT_GT(glyph.uv.max.x, glyph.uv.min.x);
        EXPECT_GT(glyph.uv.max.y, glyph.uv.min.y);
        EXPECT_GE(glyph.uv.min.x, 0);
        EXPECT_LE(glyph.uv.max.y, 1);
    }
    EXPECT_EQ(drawn, U"Grüße€") << "the space takes room but draws nothing";
    EXPECT_FLOAT_EQ(layout.lineWidths[0], Advance(U"Grüße €"));
    // Index 1 is r and index 2 is ü. Bytes treated as characters would shift these positions.
    EXPECT_NE(layout.glyphs[2].uv, layout.glyphs[1].uv) << "ü is not r";
    EXPECT_NE(font.GetGlyph(U'ü', Size).size, font.GetGlyph(U'u', Size).size);
}

TEST_F(TextLayoutTest, BreaksLinesAtSpacesNewlinesAndInsideWordsTooLongForTheLine) {
    struct Case {
        const char* name;
        std::string text;
        float areaWidth;
        std::vector<std::u32string> lines;
    };
    const float twoWords = Advance(U"aaa bbb");
    // The widths lie half a unit above or below a measured run, so that rounding cannot decide
    // where a line breaks. The space at a break belongs to neither line, and two newlines in a row
    // leave an empty line of width 0.
    const Case cases[] = {
        {"fits", "aaa bbb ccc", 1000, {U"aaa bbb ccc"}},
        {"wraps at the last space", "aaa bbb ccc", twoWords + 0.5f, {U"aaa bbb", U"ccc"}},
        {"one word a line", "aaa aaa aaa", Advance(U"aaa a") - 0.5f, {U"aaa", U"aaa", U"aaa"}},
        {"splits a long word", "abcdefgh", Advance(U"abcd") + 0.5f, {U"abcd", U"efgh"}},
        {"newlines", "a\n\nb", 1000, {U"a", U"", U"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout layout = TextLayout::Build(
            font, c.text, Size, {{0, 0}, {c.areaWidth, 300}}, TextAnchor::UpperLeft);
        ASSERT_EQ(layout.lineWidths.size(), c.lines.size());
        // The layout keeps the glyphs of all lines in one list, so this index runs on from line to
        // line.
        std::size_t glyph = 0;
        for (std::size_t line = 0; line < c.lines.size(); ++line) {
            SCOPED_TRACE(line);
            EXPECT_FLOAT_EQ(layout.lineWidths[line], Advance(c.lines[line]));
            const float baseline = 300 - metrics.ascender - line * metrics.lineHeight;
            float pen = 0;
            for (char32_t code : c.lines[line]) {
                // A space moves the pen but has no glyph, so the index must not advance for it.
                if (code != U' ') {
                    ASSERT_LT(glyph, layout.glyphs.size());
                    EXPECT_EQ(layout.glyphs[glyph].code, code);
                    EXPECT_NEAR(Pen(layout.glyphs[glyph]).x, pen, 1e-3f);
                    EXPECT_NEAR(Pen(layout.glyphs[glyph]).y, baseline, 1e-3f);
                    ++glyph;
                }
                pen += font.GetGlyph(code, Size).advance;
            }
        }
        // Catches surplus glyphs at the end, which the loop would never look at.
        EXPECT_EQ(glyph, layout.glyphs.size());
    }
}

TEST_F(TextLayoutTest, TextureCoordinatesPointAtEachGlyphsCoverageAfterTheAtlasGrew) {
    constexpr int Large = 48;
    const TextLayout layout =
        TextLayout::Build(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz ÄÖÜß€@&%",
                          Large, {{0, 0}, {100000, 100}}, TextAnchor::UpperLeft);
    // 26 capitals, 26 small letters and 8 further characters; the two spaces have no glyph.
    ASSERT_EQ(layout.glyphs.size(), 60u);
    // The texture is fetched after the layout is built. Coordinates are fractions of its size, so
    // those of the earliest glyphs are right only if they account for the growth that came later.
    const auto& texture = font.Atlas(Large).GetTexture();
    EXPECT_GT(texture->Height(), 2 * Large) << "several rows of glyphs";
    const glm::vec2 extent(texture->Width(), texture->Height());
    for (const TextLayout::Glyph& glyph : layout.glyphs) {
        SCOPED_TRACE(static_cast<std::uint32_t>(glyph.code));
        // Texture rows run down from v = 1.
        const glm::ivec2 low(glm::round(glm::vec2(glyph.uv.min.x, 1 - glyph.uv.max.y) * extent));
        // Rounding matters: a product a hair below a whole pixel would lose a column or a row if
        // it were cut off. The flip of v turns the lower edge of the glyph into its last row.
        const glm::ivec2 high(glm::round(glm::vec2(glyph.uv.max.x, 1 - glyph.uv.min.y) * extent));
        ASSERT_EQ(glm::vec2(high - low), glyph.rect.Size());
        int covered = 0;
        for (int y = low.y; y < high.y; ++y) {
            for (int x = low.x; x < high.x; ++x) {
                // The comparison adds 1 for each pixel with any coverage at all.
                covered += texture->GetPixel(x, y).a > 0;
            }
            // An empty column keeps a neighbouring glyph from bleeding in when the texture is
            // sampled with filtering.
            EXPECT_EQ(texture->GetPixel(low.x - 1, y).a, 0) << "a blank column on either side";
            EXPECT_EQ(texture->GetPixel(high.x, y).a, 0);
        }
        EXPECT_GT(covered, 0);
        // Even this corner pixel, which may have no coverage, must be white; only alpha carries
        // the shape.
        EXPECT_EQ(texture->GetPixel(low.x, low.y).r, 255) << "white, coverage in alpha";
    }
}

}  // namespace
}  // namespace Platform::Ui

namespace Platform::Ui {
namespace {

// The codes of the glyphs laid out, spaces left out.
std::u32string Codes(const TextLayout& layout) {
    std::u32string codes;
    for (const TextLayout::Glyph& glyph : layout.glyphs) {
        codes += glyph.code;
    }
    return codes;
}

// Drops the characters that get no glyph in a layout, so that the source text can be compared with
// Codes.
std::u32string WithoutSpaces(std::u32string_view text) {
    std::u32string kept;
    for (char32_t code : text) {
        if (code != U' ' && code != U'\n') {
            kept += code;
        }
    }
    return kept;
}

class TextFitTest : public TextLayoutTest {
protected:
    // One line of the size's height, `width` wide.
    Rect LineBox(float width, int size = Size) {
        // The height is rounded up and given 2 units to spare, enough for one line but not for a
        // second. An ascender of 15.2 and a descender of -4.4 give 20 + 2 = 22.
        const Font::Metrics line = font.GetMetrics(size);
        return {{0, 0}, {width, std::ceil(line.ascender - line.descender) + 2}};
    }
    static constexpr const char* Sentence = "The quick brown fox jumps over the lazy dog";
};

TEST_F(TextFitTest, ATextThatFitsKeepsItsSize) {
    const Rect box = LineBox(1000);
    // The two numbers after the text are the wanted size and the smallest one allowed.
    const TextLayout layout = TextLayout::Fit(font, Sentence, Size, 8, box, TextAnchor::MiddleLeft);
    EXPECT_EQ(layout.pixelSize, Size);
    EXPECT_FALSE(layout.cut);
    EXPECT_TRUE(layout.Inside(box));
    EXPECT_EQ(Codes(layout), WithoutSpaces(DecodeUtf8(Sentence)));
}

TEST_F(TextFitTest, ATextTooWideShrinksToTheLargestSizeThatFits) {
    const float full = Advance(DecodeUtf8(Sentence));
    // Three quarters of the width calls for a size of about 15, well above the minimum of 8, so
    // shrinking alone must do.
    const Rect box = LineBox(full * 0.75f);
    const TextLayout layout =
        TextLayout::Fit(font, Sentence, Size, 8, box, TextAnchor::MiddleCenter);
    EXPECT_LT(layout.pixelSize, Size);
    EXPECT_GE(layout.pixelSize, 8);
    EXPECT_FALSE(layout.cut);
    EXPECT_TRUE(layout.Inside(box));
    EXPECT_EQ(layout.lineWidths.size(), 1u);
    EXPECT_EQ(Codes(layout), WithoutSpaces(DecodeUtf8(Sentence)));
    // Build takes the size as given, so one size up shows whether Fit stopped too early: that
    // layout has to stick out of the box.
    const TextLayout larger =
        TextLayout::Build(font, Sentence, layout.pixelSize + 1, box, TextAnchor::MiddleCenter);
    EXPECT_FALSE(larger.Inside(box)) << "a larger size fits too";
}

TEST_F(TextFitTest, BelowTheMinimumSizeTheTextEndsWithAnEllipsis) {
    const float full = Advance(DecodeUtf8(Sentence));
    // The sentence would need a size near 8 to fit here, but the minimum is 18, so it has to be
    // cut.
    const Rect box = LineBox(full * 0.4f);
    const TextLayout layout =
        TextLayout::Fit(font, Sentence, Size, Size - 2, box, TextAnchor::MiddleLeft);
    EXPECT_EQ(layout.pixelSize, Size - 2);
    EXPECT_TRUE(layout.cut);
    EXPECT_TRUE(layout.Inside(box));
    ASSERT_EQ(layout.lineWidths.size(), 1u);
    const std::u32string codes = Codes(layout);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), TextLayout::Ellipsis);
    // The last code is the ellipsis; what comes before it must be the start of the sentence.
    const std::u32string shown = codes.substr(0, codes.size() - 1);
    // A reverse search limited to position 0 returns 0 only if the text begins with the given
    // string.
    EXPECT_EQ(WithoutSpaces(DecodeUtf8(Sentence)).rfind(shown, 0), 0u) << "not the text's start";
    EXPECT_GT(shown.size(), 5u) << "cut more than needed";
}

TEST_F(TextFitTest, ATallerBoxKeepsTheLinesThatFitAndCutsTheLast) {
    const Font::Metrics line = font.GetMetrics(Size);
    // The height holds one line plus one line step, so exactly two lines fit. The minimum equals
    // the wanted size, which rules out shrinking and leaves cutting as the only way.
    const Rect box{{0, 0},
                   {Advance(U"quick brown"), line.ascender - line.descender + line.lineHeight + 1}};
    const TextLayout layout =
        TextLayout::Fit(font, Sentence, Size, Size, box, TextAnchor::UpperLeft);
    EXPECT_TRUE(layout.cut);
    EXPECT_TRUE(layout.Inside(box));
    EXPECT_EQ(layout.lineWidths.size(), 2u);
    EXPECT_EQ(Codes(layout).back(), TextLayout::Ellipsis);
}

TEST_F(TextFitTest, AnEmptyBoxShowsNoGlyphOutsideItWhereItCan) {
    // There is room for the ellipsis and one unit more, so no letter can stand before it.
    const Rect box = LineBox(Advance(U"…") + 1);
    const TextLayout layout =
        TextLayout::Fit(font, Sentence, Size, Size, box, TextAnchor::UpperLeft);
    EXPECT_TRUE(layout.cut);
    EXPECT_TRUE(layout.Inside(box));
    EXPECT_EQ(Codes(layout), U"…");
}

}  // namespace
}  // namespace Platform::Ui

namespace Platform::Ui {
namespace {

TEST_F(TextLayoutTest, KernedPairsMoveCloserThanTheirAdvances) {
    const float kerning = font.Kerning(U'A', U'V', Size);
    // Kerning is negative for a pair that moves together, and is added to the advance.
    EXPECT_LT(kerning, -0.5f);
    // Asking again for the same pair must give the same value.
    EXPECT_FLOAT_EQ(font.Kerning(U'A', U'V', Size), kerning) << "not kept";
    EXPECT_FLOAT_EQ(font.Kerning(U'l', U'l', Size), 0.0f);
    const TextLayout layout =
        TextLayout::Build(font, "AV", Size, {{0, 0}, {1000, 100}}, TextAnchor::UpperLeft);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    // V starts one advance of A plus the kerning after it, and the line's width below shrinks by
    // the same amount.
    EXPECT_NEAR(Pen(layout.glyphs[1]).x - Pen(layout.glyphs[0]).x,
                font.GetGlyph(U'A', Size).advance + kerning, 1e-3f);
    EXPECT_NEAR(layout.lineWidths[0], Advance(U"AV") + kerning, 1e-3f);
}

TEST_F(TextLayoutTest, KerningStopsAtALineBreak) {
    const TextLayout layout =
        TextLayout::Build(font, "A\nV", Size, {{0, 0}, {1000, 100}}, TextAnchor::UpperLeft);
    ASSERT_EQ(layout.lineWidths.size(), 2u);
    // The same pair split by a newline: A keeps its full advance, and V starts at the left edge
    // instead of being pulled out beyond it.
    EXPECT_FLOAT_EQ(layout.lineWidths[0], Advance(U"A"));
    EXPECT_NEAR(Pen(layout.glyphs[1]).x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace Platform::Ui
