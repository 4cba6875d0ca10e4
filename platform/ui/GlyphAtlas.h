#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Rect.h"

namespace Platform::Ui {

// Packs glyph pictures into rows of one texture: white, with coverage as alpha. The texture
// grows taller as glyphs arrive; a new texture object stands for every change.
class GlyphAtlas {
public:
    explicit GlyphAtlas(std::string name, int width = 512);

    // Copies a picture of coverage bytes, rows from the top; returns its top-left pixel.
    // Throws std::invalid_argument for a picture wider than the atlas.
    glm::ivec2 Add(int width, int height, std::span<const std::uint8_t> coverage);
    // Texture coordinates of a picture at the atlas's present size.
    Rect UvRect(const glm::ivec2& topLeft, const glm::ivec2& size) const;
    const std::shared_ptr<const Texture>& GetTexture();
    glm::ivec2 Size() const { return {_width, _height}; }

private:
    void Grow(int height);

    std::string _name;
    int _width;
    int _height = 16;
    std::vector<std::uint8_t> _coverage;
    glm::ivec2 _cursor{1, 1};  // a pixel of space around every glyph keeps filters clean
    int _rowHeight = 0;
    std::shared_ptr<const Texture> _texture;
};

}  // namespace Platform::Ui
