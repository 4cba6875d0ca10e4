/*
 * Holds an on/off value and keeps its graphics in step with it. A click and a submit share one
 * path: Submit checks that the toggle may act, SetIsOn flips the value, Show swaps the two
 * graphics and ApplyTint colours the target. The tint also depends on focus and canvas groups, so
 * it can be refreshed without touching the value.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Platform::Ui {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) {
        return;
    }
    SetIsOnWithoutNotify(on);
    // Iterates over a copy, so a handler that adds another does not invalidate the loop; the added
    // one is first called at the next change.
    const auto handlers = _valueChangedHandlers;
    for (const auto& handler : handlers) {
        // If a handler flips the value back, that nested change runs to its end first, and the
        // remaining handlers here still receive the older value.
        handler(on);
    }
    _onValueChanged.Invoke();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    Show();
}

void Toggle::SetInteractable(bool interactable) {
    _interactable = interactable;
    ApplyTint();
}

bool Toggle::IsInteractable() const {
    return _interactable && CanvasGroup::InteractableAt(Object());
}

void Toggle::SetGraphics(Graphic* on, Graphic* off) {
    _graphicOn = on;
    _graphicOff = off;
    Show();
}

void Toggle::AddValueChangedHandler(std::function<void(bool)> handler) {
    _valueChangedHandlers.push_back(std::move(handler));
}

void Toggle::OnPointerClick(const PointerEventData&) {
    Submit();
}

void Toggle::SetFocused(bool focused) {
    _focused = focused;
    ApplyTint();
}

void Toggle::Submit() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

void Toggle::OnCreate() {
    if (!_targetGraphic) {
        _targetGraphic = Object().GetComponent<Graphic>();
    }
    Show();
}

void Toggle::Show() {
    if (Graphic* on = _graphicOn.Get()) {
        on->SetEnabled(_isOn);
    }
    if (Graphic* off = _graphicOff.Get()) {
        off->SetEnabled(!_isOn);
    }
    ApplyTint();
}

void Toggle::ApplyTint() {
    Graphic* graphic = _targetGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    // Being disabled outranks focus: a focused toggle under a blocked group shows the disabled
    // colour.
    if (!IsInteractable()) {
        graphic->SetTint(_disabledColor);
    } else {
        graphic->SetTint(_focused ? _focusedColor : _normalColor);
    }
}

void Toggle::VisitFields(FieldVisitor& visitor) {
    visitor.Field("isOn", _isOn);
    visitor.Field("interactable", _interactable);
    visitor.Field("graphicOn", _graphicOn);
    visitor.Field("graphicOff", _graphicOff);
    visitor.Field("targetGraphic", _targetGraphic);
    visitor.Field("normalColor", _normalColor);
    visitor.Field("focusedColor", _focusedColor);
    visitor.Field("disabledColor", _disabledColor);
    visitor.Field("onValueChanged", _onValueChanged);
}

}  // namespace Platform::Ui
