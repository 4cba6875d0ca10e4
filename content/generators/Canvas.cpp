/*
 * Keeps a picture as one row-by-row array of colours and clips at the level of single pixels:
 * FillRect and Paste send each pixel through Set, so a shape hanging over an edge loses just the
 * part outside. ToImage flattens the array to bytes in the same order. Shade and Mix work on lone
 * colours and share Channel for their rounding.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace Tarrowind::Content {

namespace {

// Rounds before clamping: 127.6 gives 128, 300 gives 255 and -4 gives 0, so overbright shades
// saturate instead of wrapping.
std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _pixels(std::size_t(width) * std::size_t(height)) {}

Platform::Color32 Canvas::Get(int x, int y) const {
    return Contains(x, y) ? _pixels[std::size_t(y) * _width + x] : Platform::Color32{};
}

void Canvas::Set(int x, int y, Platform::Color32 color) {
    if (Contains(x, y)) {
        _pixels[std::size_t(y) * _width + x] = color;
    }
}

void Canvas::FillRect(int x, int y, int width, int height, Platform::Color32 color) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            Set(column, row, color);
        }
    }
}

void Canvas::Paste(const Canvas& source, int x, int y) {
    for (int row = 0; row < source.Height(); ++row) {
        for (int column = 0; column < source.Width(); ++column) {
            // Clear source pixels are copied too, so a paste replaces what was there and does not
            // blend.
            Set(x + column, y + row, source.Get(column, row));
        }
    }
}

Platform::Image Canvas::ToImage() const {
    Platform::Image image{_width, _height, {}};
    image.Pixels.reserve(_pixels.size() * 4);
    for (const Platform::Color32& pixel : _pixels) {
        image.Pixels.insert(image.Pixels.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
    }
    return image;
}

Platform::Color32 Shade(Platform::Color32 color, float factor) {
    return {Channel(color.r * factor), Channel(color.g * factor), Channel(color.b * factor),
            color.a};
}

Platform::Color32 Mix(Platform::Color32 a, Platform::Color32 b, float t) {
    const auto lerp = [t](std::uint8_t from, std::uint8_t to) {
        return Channel(from + (float(to) - float(from)) * t);
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

}  // namespace Tarrowind::Content
