/*
 * Forwards press and release to their bound action lists. The active check is made anew for each
 * event, so a component switched off during a press skips its release actions.
 */
#include "platform/ui/PointerActions.h"

#include "platform/core/FieldVisitor.h"

namespace Platform::Ui {

void PointerActions::OnPointerDown(const PointerEventData&) {
    if (IsActiveAndEnabled()) {
        _onPointerDown.Invoke();
    }
}

void PointerActions::OnPointerUp(const PointerEventData&) {
    if (IsActiveAndEnabled()) {
        _onPointerUp.Invoke();
    }
}

void PointerActions::VisitFields(FieldVisitor& visitor) {
    visitor.Field("onPointerDown", _onPointerDown);
    visitor.Field("onPointerUp", _onPointerUp);
}

}  // namespace Platform::Ui
