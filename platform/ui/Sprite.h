#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/render/Texture.h"
#include "platform/ui/Rect.h"

namespace Platform::Ui {

// A picture cut from a texture: a rectangle of its pixels, counted from the bottom-left corner.
class Sprite : public Asset {
public:
    Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect pixels);
    // The whole texture.
    Sprite(std::string name, std::shared_ptr<const Texture> texture);

    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    const Rect& PixelRect() const { return _pixels; }
    Rect UvRect() const;

private:
    std::shared_ptr<const Texture> _texture;
    Rect _pixels;
};

}  // namespace Platform::Ui
