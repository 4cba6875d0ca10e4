#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"

namespace Platform::Ui {

class Graphic;

// A control that runs its click handlers when tapped, or pressed by Enter or the controller's A
// while focused. It tints its target graphic by state.
// A button that is not interactable, or under a group that is not, still takes the touch
// from what lies behind it but does not click.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public ISelectable {
public:
    enum class State { Normal, Focused, Pressed, Disabled };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own flag and every canvas group above it.
    bool IsInteractable() const override;
    State CurrentState() const;

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }

    // Handlers run in the order they were added; one may add others, which run from the next
    // click on.
    void AddClickHandler(std::function<void()> handler);
    void ClearClickHandlers() { _clickHandlers.clear(); }
    // Then the actions scene data binds to a click.
    ActionList& OnClickActions() { return _onClick; }
    // Runs the handlers and actions as a tap would, when interactable.
    void Click();

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
    void SetFocused(bool focused) override;
    void Submit() override { Click(); }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    // Finds a graphic on the same object when none is set.
    void OnCreate() override;
    void OnEnable() override { ApplyTint(); }
    // Follows canvas groups that change around it.
    void OnLateUpdate() override { ApplyTint(); }

private:
    const glm::vec4& TintFor(State state) const;
    void ApplyTint();

    bool _interactable = true;
    bool _pressed = false;
    bool _focused = false;
    Handle<Graphic> _targetGraphic;
    glm::vec4 _normalColor{1.0f};
    glm::vec4 _focusedColor{1.0f, 0.85f, 0.4f, 1.0f};
    glm::vec4 _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<std::function<void()>> _clickHandlers;
    ActionList _onClick;
};

}  // namespace Platform::Ui
