#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/GlyphAtlas.h"

namespace Platform::Ui {

// A typeface read with FreeType, rasterised on demand at whole pixel sizes into one glyph
// atlas per size, its kerning read through HarfBuzz. Main thread only.
class Font {
public:
    static constexpr const char* DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Throws std::runtime_error when the file is not a readable font.
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVu Sans, loaded on first use.
    static const std::shared_ptr<Font>& Default();

    struct Glyph {
        glm::ivec2 size{0};
        glm::ivec2 bearing{0};  // from the pen on the baseline to the picture's top-left, y up
        float advance = 0;
        glm::ivec2 atlasPosition{0};
    };
    struct Metrics {
        float ascender = 0;
        float descender = 0;  // below the baseline: negative
        float lineHeight = 0;
    };

    const Glyph& GetGlyph(char32_t code, int pixelSize);
    // What the font's kerning adds to the advance of `left` when `right` follows it (negative
    // for pairs such as "AV").
    float Kerning(char32_t left, char32_t right, int pixelSize);
    Metrics GetMetrics(int pixelSize);
    GlyphAtlas& Atlas(int pixelSize);

private:
    struct Face;
    struct SizeCache {
        Metrics metrics;
        std::unordered_map<char32_t, Glyph> glyphs;
        std::unordered_map<std::uint64_t, float> kerning;  // by the pair's codes
        GlyphAtlas atlas;
    };

    SizeCache& Size(int pixelSize);
    Glyph Rasterise(char32_t code, int pixelSize, GlyphAtlas& atlas);
    float ShapedKerning(char32_t left, char32_t right, int pixelSize);

    std::unique_ptr<Face> _face;
    std::map<int, SizeCache> _sizes;
};

}  // namespace Platform::Ui
