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

// An on/off control: a click flips it, and it shows the graphic of its state (the other one
// hidden). A toggle that is not interactable, or under a group that is not, does not flip.
class Toggle : public Component, public IPointerClickHandler, public ISelectable {
public:
    bool IsOn() const { return _isOn; }
    // Runs the value-changed handlers when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const override;
    bool Focused() const { return _focused; }

    Graphic* GraphicOn() const { return _graphicOn.Get(); }
    Graphic* GraphicOff() const { return _graphicOff.Get(); }
    void SetGraphics(Graphic* on, Graphic* off);
    // The graphic tinted by focus and interactability; the object's own when none is set.
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }

    // Handlers hear the new value, in the order they were added; then the bound actions run.
    void AddValueChangedHandler(std::function<void(bool)> handler);
    ActionList& OnValueChangedActions() { return _onValueChanged; }

    void OnPointerClick(const PointerEventData& event) override;
    void SetFocused(bool focused) override;
    void Submit() override;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnEnable() override { Show(); }
    // Follows canvas groups that change around it.
    void OnLateUpdate() override { ApplyTint(); }

private:
    void Show();
    void ApplyTint();

    bool _isOn = false;
    bool _interactable = true;
    bool _focused = false;
    Handle<Graphic> _graphicOn;
    Handle<Graphic> _graphicOff;
    Handle<Graphic> _targetGraphic;
    glm::vec4 _normalColor{1.0f};
    glm::vec4 _focusedColor{1.0f, 0.85f, 0.4f, 1.0f};
    glm::vec4 _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<std::function<void(bool)>> _valueChangedHandlers;
    ActionList _onValueChanged;
};

}  // namespace Platform::Ui
