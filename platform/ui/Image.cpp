#include "platform/ui/Image.h"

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

void Image::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    visitor.Field("sprite", _sprite);
}

}  // namespace Platform::Ui
