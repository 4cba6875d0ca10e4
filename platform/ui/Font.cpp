/*
 * Loads a typeface and hands out glyphs, kerning and line metrics, working each out on first
 * request and keeping it per pixel size. One FreeType face and one HarfBuzz font serve all sizes,
 * so the face must be switched to the wanted size before anything is loaded, measured or shaped.
 * Glyph pictures go into the atlas of their size, and the cached glyph records where. Nothing is
 * evicted, so the caches grow with the sizes, characters and pairs used.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Platform::Ui {

// Owns the library handles and tracks the size they are set to, since that size is shared state
// which every lookup may change.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    hb_buffer_t* buffer = nullptr;
    int pixelSize = 0;

    explicit Face(const std::string& path) {
        if (FT_Init_FreeType(&library) != 0) {
            throw std::runtime_error("FreeType did not start");
        }
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            // A constructor that throws never runs its destructor, so the library has to be
            // released by hand here.
            FT_Done_FreeType(library);
            throw std::runtime_error("not a readable font: " + path);
        }
        shaper = hb_ft_font_create_referenced(face);
        buffer = hb_buffer_create();
    }
    ~Face() {
        // Released in reverse order of creation: the shaper uses the face, and the face belongs to
        // the library.
        hb_buffer_destroy(buffer);
        hb_font_destroy(shaper);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    // The pen advance of the first of the codes when shaped together, 26.6 fixed point.
    hb_position_t FirstAdvance(std::u32string_view codes) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(codes.data()),
                            static_cast<int>(codes.size()), 0, static_cast<int>(codes.size()));
        // Sets direction, script and language from the text itself; shaping needs a direction, and
        // clearing the buffer has reset it.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(shaper, buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        return count > 0 ? positions[0].x_advance : 0;
    }
    void Use(int size) {
        if (size != pixelSize) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
            // The shaper keeps scale data taken from the face, so without this call it would go on
            // shaping at the previous size.
            hb_ft_font_changed(shaper);
            pixelSize = size;
        }
    }
};

namespace {

// FreeType gives sizes in 26.6 fixed point.
float FromFixed(FT_Pos value) {
    // The low 6 bits are the fraction, so 96 becomes 1.5 pixels.
    return static_cast<float>(value) / 64.0f;
}

}  // namespace

Font::Font(const std::string& path) : _face(std::make_unique<Face>(path)) {}

Font::~Font() = default;

const std::shared_ptr<Font>& Font::Default() {
    // Loaded once, by the first call. If loading throws, the static stays uninitialised and the
    // next call tries again.
    static const std::shared_ptr<Font> font = std::make_shared<Font>(DefaultPath);
    return font;
}

const Font::Glyph& Font::GetGlyph(char32_t code, int pixelSize) {
    SizeCache& cache = Size(pixelSize);
    auto found = cache.glyphs.find(code);
    if (found == cache.glyphs.end()) {
        // A glyph that failed to load is stored too, so it is not tried again. References handed
        // out earlier stay valid, because growing an unordered_map does not move its elements.
        found = cache.glyphs.emplace(code, Rasterise(code, pixelSize, cache.atlas)).first;
    }
    return found->second;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
    SizeCache& cache = Size(pixelSize);
    // The left code fills the upper 32 bits, so "AV" (0x41, 0x56) becomes 0x4100000056 and differs
    // from "VA".
    const std::uint64_t pair = (static_cast<std::uint64_t>(left) << 32) | right;
    auto found = cache.kerning.find(pair);
    if (found == cache.kerning.end()) {
        found = cache.kerning.emplace(pair, ShapedKerning(left, right, pixelSize)).first;
    }
    return found->second;
}

// The pair shaped together against the left code alone: what kerning moves the right one by.
float Font::ShapedKerning(char32_t left, char32_t right, int pixelSize) {
    _face->Use(pixelSize);
    const char32_t pair[] = {left, right};
    // If the left glyph advances 640 units alone and 600 before the right one, the result is -40 /
    // 64 = -0.625 pixels.
    return FromFixed(_face->FirstAdvance({pair, 2}) - _face->FirstAdvance({pair, 1}));
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    return Size(pixelSize).metrics;
}

GlyphAtlas& Font::Atlas(int pixelSize) {
    return Size(pixelSize).atlas;
}

Font::SizeCache& Font::Size(int pixelSize) {
    auto found = _sizes.find(pixelSize);
    if (found == _sizes.end()) {
        // The metrics read below belong to the face's current size, so it has to be set first.
        _face->Use(pixelSize);
        const FT_Size_Metrics& size = _face->face->size->metrics;
        const Metrics metrics{FromFixed(size.ascender), FromFixed(size.descender),
                              FromFixed(size.height)};
        const std::string name =
            std::string(_face->face->family_name) + " " + std::to_string(pixelSize) + "px";
        found = _sizes.emplace(pixelSize, SizeCache{metrics, {}, {}, GlyphAtlas(name)}).first;
    }
    return found->second;
}

Font::Glyph Font::Rasterise(char32_t code, int pixelSize, GlyphAtlas& atlas) {
    _face->Use(pixelSize);
    FT_Face face = _face->face;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
        // An empty glyph with no advance: the character takes no room in the text or in the atlas.
        return {};
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    Glyph glyph{{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)},
                {face->glyph->bitmap_left, face->glyph->bitmap_top},
                FromFixed(face->glyph->advance.x),
                {0, 0}};
    // Rows in the FreeType bitmap lie pitch bytes apart, which may exceed the width, while the
    // atlas gets them without gaps. With width 5 and pitch 8, row 2 is copied from byte 16 to byte
    // 10. A space has no rows to copy but keeps its advance.
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(glyph.size.x) * glyph.size.y);
    for (int row = 0; row < glyph.size.y; ++row) {
        const std::uint8_t* source =
            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + glyph.size.x,
                  coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.size.x);
    }
    glyph.atlasPosition = atlas.Add(glyph.size.x, glyph.size.y, coverage);
    return glyph;
}

}  // namespace Platform::Ui
