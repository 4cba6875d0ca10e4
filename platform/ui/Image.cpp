/*
 * Turns a graphic's rectangle into one quad and decides whether a pointer lands on a visible part
 * of it. Drawing and hit testing start from the same screen rectangle, so they agree on where the
 * sprite's pixels appear. Without a RectTransform nothing is drawn.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

namespace Platform::Ui {

void Image::AppendQuads(UiDrawList& list, float alpha) {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) {
        return;
    }
    UiQuad quad;
    quad.rect = rect->ScreenRect();
    quad.color = DrawColor(alpha);
    if (_sprite != nullptr) {
        quad.texture = _sprite->GetTexture();
        quad.uv = _sprite->UvRect();
    }
    list.push_back(std::move(quad));
}

bool Image::TakesPointerAt(const glm::vec2& screen) const {
    const RectTransform* rect = GetRectTransform();
    if (_alphaHitTestMinimumThreshold <= 0.0f || _sprite == nullptr || rect == nullptr) {
        return true;
    }
    const Rect area = rect->ScreenRect();
    const Rect& pixels = _sprite->PixelRect();
    // The floor on the size avoids dividing by zero in an empty rectangle. For a sprite over
    // pixels 32 to 64, a point a quarter of the way across gives texel 32 + 0.25 * 32 = 40.
    const glm::vec2 fraction = (screen - area.min) / glm::max(area.Size(), glm::vec2(1e-6f));
    const glm::vec2 texel = pixels.min + fraction * pixels.Size();
    const Texture& texture = *_sprite->GetTexture();
    const int x = std::clamp(static_cast<int>(texel.x), 0, texture.Width() - 1);
    const int yFromBottom = std::clamp(static_cast<int>(texel.y), 0, texture.Height() - 1);
    // Sprite rows count from the bottom, so the row is flipped for GetPixel: in a texture 64 high,
    // row 10 becomes 53.
    const Color32 pixel = texture.GetPixel(x, texture.Height() - 1 - yFromBottom);
    return pixel.a / 255.0f >= _alphaHitTestMinimumThreshold;
}

void Image::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    visitor.Field("sprite", _sprite);
    // A texture named in place of a sprite is shown whole.
    std::shared_ptr<Texture> texture;
    visitor.Field("texture", texture);
    // Read after "sprite", so a named texture wins when the data gives both.
    if (texture != nullptr) {
        _sprite = std::make_shared<Sprite>(texture->Name(), std::move(texture));
    }
    visitor.Field("alphaHitTestMinimumThreshold", _alphaHitTestMinimumThreshold);
}

}  // namespace Platform::Ui
