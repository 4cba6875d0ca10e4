#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/render/Color32.h"

namespace Platform {

struct Image;

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

// An RGBA8 picture a material samples by name. Rows run from the top of the picture down, as in
// the PNG it came from; texture coordinates have v growing upward, so v = 1 is row 0.
class Texture : public Asset {
public:
    // Throws std::invalid_argument when the pixels do not fill width × height.
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels);
    Texture(std::string name, Image image);

    // Throws PngError for bytes that are not a readable PNG.
    static std::shared_ptr<Texture> FromPng(std::string name, std::span<const std::uint8_t> png);

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::span<const std::uint8_t> Pixels() const { return _pixels; }
    // x from the left, y from the top; both inside the picture.
    Color32 GetPixel(int x, int y) const;

    // Pixel art defaults: nearest texel, repeated.
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter) { _filter = filter; }
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode wrap) { _wrap = wrap; }

private:
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    FilterMode _filter = FilterMode::Point;
    WrapMode _wrap = WrapMode::Repeat;
};

}  // namespace Platform
