/*
 * Loads glyphs through FreeType and keeps them by pixel size. Glyph, metrics and atlas requests
 * all go through Size, which creates the entry for a size on first use. One FreeType face serves
 * every size, so Use has to run before metrics are read or a glyph is loaded. Both maps keep their
 * elements in place as they grow, so returned references stay valid when more glyphs or sizes
 * arrive.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Platform::Ui {

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int pixelSize = 0;

    explicit Face(const std::string& path) {
        if (FT_Init_FreeType(&library) != 0) {
            throw std::runtime_error("FreeType did not start");
        }
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            // The destructor does not run when a constructor throws, so the library has to be
            // released by hand here.
            FT_Done_FreeType(library);
            throw std::runtime_error("not a readable font: " + path);
        }
    }
    ~Face() {
        // The face goes first because it belongs to the library, which destroys its remaining
        // faces when it closes.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    void Use(int size) {
        if (size != pixelSize) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
            pixelSize = size;
        }
    }
};

namespace {

// FreeType gives sizes in 26.6 fixed point.
float FromFixed(FT_Pos value) {
    // For example, 832 becomes 13 pixels.
    return static_cast<float>(value) / 64.0f;
}

}  // namespace

Font::Font(const std::string& path) : _face(std::make_unique<Face>(path)) {}

Font::~Font() = default;

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = std::make_shared<Font>(DefaultPath);
    return font;
}

const Font::Glyph& Font::GetGlyph(char32_t code, int pixelSize) {
    SizeCache& cache = Size(pixelSize);
    auto found = cache.glyphs.find(code);
    if (found == cache.glyphs.end()) {
        // A glyph that failed to load is stored as well, empty, so it is not tried again on each
        // request.
        found = cache.glyphs.emplace(code, Rasterise(code, pixelSize, cache.atlas)).first;
    }
    return found->second;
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
        _face->Use(pixelSize);
        const FT_Size_Metrics& size = _face->face->size->metrics;
        const Metrics metrics{FromFixed(size.ascender), FromFixed(size.descender),
                              FromFixed(size.height)};
        const std::string name =
            std::string(_face->face->family_name) + " " + std::to_string(pixelSize) + "px";
        found = _sizes.emplace(pixelSize, SizeCache{metrics, {}, GlyphAtlas(name)}).first;
    }
    return found->second;
}

Font::Glyph Font::Rasterise(char32_t code, int pixelSize, GlyphAtlas& atlas) {
    _face->Use(pixelSize);
    FT_Face face = _face->face;
    // A failed load gives a glyph with no size and no advance. A character the font lacks usually
    // does not end here, as FreeType loads the font's missing-glyph picture for it.
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
        return {};
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    Glyph glyph{{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)},
                {face->glyph->bitmap_left, face->glyph->bitmap_top},
                FromFixed(face->glyph->advance.x),
                {0, 0}};
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(glyph.size.x) * glyph.size.y);
    // Copied row by row because FreeType's rows may be padded to a pitch wider than the picture,
    // while the atlas expects them packed tightly.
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
