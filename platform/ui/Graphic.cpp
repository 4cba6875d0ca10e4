/*
 * Finds a graphic's rectangle and works out its final colour.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform::Ui {

RectTransform* Graphic::GetRectTransform() const {
    return Object().GetComponent<RectTransform>();
}

// Group alpha changes only the alpha channel: colour 0.8, tint 0.5 and group 0.5 give 0.2.
glm::vec4 Graphic::DrawColor(float alpha) const {
    glm::vec4 color = _color * _tint;
    color.a *= alpha;
    return color;
}

void Graphic::VisitFields(FieldVisitor& visitor) {
    visitor.Field("color", _color);
    visitor.Field("raycastTarget", _raycastTarget);
}

}  // namespace Platform::Ui
