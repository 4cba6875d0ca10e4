#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiQuad.h"

namespace Platform::Ui {

class RectTransform;

// Something a canvas draws inside the rectangle of its object, and a target for pointers.
class Graphic : public Component {
public:
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    // Set by a button's state; multiplies the colour.
    const glm::vec4& Tint() const { return _tint; }
    void SetTint(const glm::vec4& tint) { _tint = tint; }
    // Takes pointers that land on its rectangle, even where it is transparent.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // Whether a pointer at a screen point inside the rectangle lands on this graphic.
    virtual bool TakesPointerAt(const glm::vec2& /*screen*/) const { return true; }
    // Null when the object has no rectangle.
    RectTransform* GetRectTransform() const;
    // Adds this graphic's quads; alpha is the canvas groups' product above it.
    virtual void AppendQuads(UiDrawList& list, float alpha) = 0;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    glm::vec4 DrawColor(float alpha) const;

private:
    glm::vec4 _color{1.0f};
    glm::vec4 _tint{1.0f};
    bool _raycastTarget = true;
};

}  // namespace Platform::Ui
