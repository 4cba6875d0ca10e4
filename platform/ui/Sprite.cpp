/*
 * Pairs a shared texture with a pixel rectangle and derives texture coordinates from the two on
 * demand.
 */
#include "platform/ui/Sprite.h"

namespace Platform::Ui {

Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect pixels)
    : Asset(std::move(name)), _texture(std::move(texture)), _pixels(pixels) {}

// The texture is copied, not moved, into the other constructor because the same argument list
// still reads its width and height.
Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture)
    : Sprite(std::move(name), texture,
             {{0.0f, 0.0f},
              {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}}) {}

// Pixels 32 to 64 of a texture 128 wide become 0.25 to 0.5.
Rect Sprite::UvRect() const {
    const glm::vec2 size(_texture->Width(), _texture->Height());
    return {_pixels.min / size, _pixels.max / size};
}

}  // namespace Platform::Ui
