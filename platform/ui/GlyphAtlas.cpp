/*
 * Fills rows from left to right and doubles the height when the next picture does not fit. A
 * change drops the texture, and GetTexture rebuilds it when next asked, so many additions cost one
 * rebuild. Pixel positions from Add stay valid for good, but texture coordinates depend on the
 * height and must be asked for again after growth.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <stdexcept>

namespace Platform::Ui {

GlyphAtlas::GlyphAtlas(std::string name, int width)
    : _name(std::move(name)), _width(width), _coverage(static_cast<std::size_t>(width) * 16) {}

glm::ivec2 GlyphAtlas::Add(int width, int height, std::span<const std::uint8_t> coverage) {
    // The 2 is the space on either side, so a 512 wide atlas takes pictures up to 510 wide.
    if (width + 2 > _width) {
        throw std::invalid_argument("glyph wider than its atlas");
    }
    // At x 500 a picture 12 wide would need 513 columns, so in a 512 wide atlas it starts a new
    // row below the tallest picture of this one.
    if (_cursor.x + width + 1 > _width) {
        _cursor = {1, _cursor.y + _rowHeight + 1};
        _rowHeight = 0;
    }
    if (_cursor.y + height + 1 > _height) {
        Grow(_cursor.y + height + 1);
    }
    const glm::ivec2 topLeft = _cursor;
    for (int row = 0; row < height; ++row) {
        const auto source = coverage.begin() + static_cast<std::ptrdiff_t>(row) * width;
        std::copy(
            source, source + width,
            _coverage.begin() + static_cast<std::ptrdiff_t>(topLeft.y + row) * _width + topLeft.x);
    }
    _cursor.x += width + 1;
    _rowHeight = std::max(_rowHeight, height);
    _texture = nullptr;
    return topLeft;
}

// In an atlas 16 high, a picture at y 1 and 10 high spans v from 0.3125 to 0.9375.
Rect GlyphAtlas::UvRect(const glm::ivec2& topLeft, const glm::ivec2& size) const {
    const glm::vec2 extent(_width, _height);
    const glm::vec2 low(topLeft.x, topLeft.y + size.y);
    const glm::vec2 high(topLeft.x + size.x, topLeft.y);
    // Rows run down from the top, v up from the bottom.
    return {{low.x / extent.x, 1.0f - low.y / extent.y},
            {high.x / extent.x, 1.0f - high.y / extent.y}};
}

const std::shared_ptr<const Texture>& GlyphAtlas::GetTexture() {
    if (_texture == nullptr) {
        std::vector<std::uint8_t> pixels(_coverage.size() * 4, 255);
        for (std::size_t i = 0; i < _coverage.size(); ++i) {
            pixels[i * 4 + 3] = _coverage[i];
        }
        auto texture = std::make_shared<Texture>(_name, _width, _height, std::move(pixels));
        texture->SetFilter(FilterMode::Bilinear);
        texture->SetWrap(WrapMode::Clamp);
        _texture = std::move(texture);
    }
    return _texture;
}

void GlyphAtlas::Grow(int height) {
    while (_height < height) {
        _height *= 2;
    }
    // The width is fixed, so new rows are added at the end, zeroed, and existing pictures keep
    // their place.
    _coverage.resize(static_cast<std::size_t>(_width) * _height);
    _texture = nullptr;
}

}  // namespace Platform::Ui
