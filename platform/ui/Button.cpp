/*
 * Turns pointer events, focus and the interactable flags into one state, and that state into a
 * tint on the target graphic. Each change made here re-tints at once, while changes in the groups
 * above are picked up by the late update. Taps, Submit and direct calls all end in Click, which
 * checks again whether the button may act.
 */
#include "platform/ui/Button.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Platform::Ui {

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        // Otherwise a button disabled while held would look pressed once enabled again.
        _pressed = false;
    }
    ApplyTint();
}

bool Button::IsInteractable() const {
    return _interactable && CanvasGroup::InteractableAt(Object());
}

// The order ranks the states: disabled hides pressed, and pressed hides focused.
Button::State Button::CurrentState() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    if (_pressed) {
        return State::Pressed;
    }
    return _focused ? State::Focused : State::Normal;
}

void Button::AddClickHandler(std::function<void()> handler) {
    _clickHandlers.push_back(std::move(handler));
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // Runs over a copy, because a handler may add or clear handlers and so invalidate the
    // iteration.
    const auto handlers = _clickHandlers;
    for (const auto& handler : handlers) {
        handler();
    }
    _onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    _pressed = IsInteractable();
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::SetFocused(bool focused) {
    _focused = focused;
    ApplyTint();
}

void Button::OnCreate() {
    // A graphic already set, for instance from scene data, wins over the one found here.
    if (!_targetGraphic) {
        _targetGraphic = Object().GetComponent<Graphic>();
    }
    ApplyTint();
}

const glm::vec4& Button::TintFor(State state) const {
    switch (state) {
        case State::Focused:
            return _focusedColor;
        case State::Pressed:
            return _pressedColor;
        case State::Disabled:
            return _disabledColor;
        case State::Normal:
            break;
    }
    return _normalColor;
}

void Button::ApplyTint() {
    if (Graphic* graphic = _targetGraphic.Get()) {
        graphic->SetTint(TintFor(CurrentState()));
    }
}

void Button::VisitFields(FieldVisitor& visitor) {
    visitor.Field("interactable", _interactable);
    visitor.Field("targetGraphic", _targetGraphic);
    visitor.Field("normalColor", _normalColor);
    visitor.Field("focusedColor", _focusedColor);
    visitor.Field("pressedColor", _pressedColor);
    visitor.Field("disabledColor", _disabledColor);
    visitor.Field("onClick", _onClick);
}

}  // namespace Platform::Ui
