/*
 * Builds RGBA8 textures from raw bytes or a decoded PNG. Both routes end in the first constructor,
 * so its size check covers them all.
 */
#include "platform/render/Texture.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/io/Png.h"

namespace Platform {

namespace {

constexpr std::size_t BytesPerPixel = 4;

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
    : Asset(std::move(name)), _width(width), _height(height), _pixels(std::move(pixels)) {
    // Signs are tested before the sizes are multiplied, because a negative int cast to size_t
    // becomes huge. A 2 x 2 picture needs exactly 16 bytes.
    const bool positive = width > 0 && height > 0;
    if (!positive || _pixels.size() != std::size_t(width) * std::size_t(height) * BytesPerPixel) {
        // Name() is used because the parameter has already been moved from.
        throw std::invalid_argument(fmt::format("texture {}: {} bytes for {} x {} pixels", Name(),
                                                _pixels.size(), width, height));
    }
}

Texture::Texture(std::string name, Image image)
    : Texture(std::move(name), image.Width, image.Height, std::move(image.Pixels)) {}

std::shared_ptr<Texture> Texture::FromPng(std::string name, std::span<const std::uint8_t> png) {
    return std::make_shared<Texture>(std::move(name), ReadPng(png));
}

Color32 Texture::GetPixel(int x, int y) const {
    // With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. Nothing here checks x and y,
    // so the caller keeps them inside the picture.
    const std::size_t at = (std::size_t(y) * std::size_t(_width) + std::size_t(x)) * BytesPerPixel;
    return Color32{_pixels[at], _pixels[at + 1], _pixels[at + 2], _pixels[at + 3]};
}

}  // namespace Platform
