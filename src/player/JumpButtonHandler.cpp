/*
 * Turns the jump panel's named actions into changes of the engine's virtual input. RunAction picks
 * the method by name; the methods press or release the jump button, write an axis, or swap this
 * panel for the fly panel. Buttons are registered on creation, and those this panel added are
 * removed on destruction.
 */
#include "player/JumpButtonHandler.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"

namespace VoxelEngine {

void JumpButtonHandler::OnCreate() {
    _buttons.Register(Input(), _name);
    _buttons.Register(Input(), _flyEnable);
}

void JumpButtonHandler::OnDestroy() {
    _buttons.UnregisterAll(Input());
}

Platform::VirtualInput& JumpButtonHandler::Input() const {
    return GetEngine().Input();
}

void JumpButtonHandler::SetDownState() {
    Input().PressButton(_name);
}

void JumpButtonHandler::SetUpState() {
    Input().ReleaseButton(_name);
}

// The three axis setters use the same _name as the jump button but write 1, 0 or -1 to an axis;
// none of them presses or releases the button.
void JumpButtonHandler::SetAxisPositiveState() {
    Input().SetAxis(_name, 1.0f);
}

void JumpButtonHandler::SetAxisNeutralState() {
    Input().SetAxis(_name, 0.0f);
}

void JumpButtonHandler::SetAxisNegativeState() {
    Input().SetAxis(_name, -1.0f);
}

// Mirrors FlyButtonHandler::JumpEnable and is also called by FlyToggleKey. With no _flyMode set,
// this panel still hides and the switch button is still released.
void JumpButtonHandler::FlyEnable() {
    if (Platform::SceneObject* flyMode = _flyMode.Get()) {
        flyMode->SetActive(true);
    }
    Object().SetActive(false);
    Input().ReleaseButton(_flyEnable);
}

// Returns false, with nothing run, when the text matches none of these names exactly.
bool JumpButtonHandler::RunAction(std::string_view action) {
    if (action == "SetDownState") {
        SetDownState();
    } else if (action == "SetUpState") {
        SetUpState();
    } else if (action == "SetAxisPositiveState") {
        SetAxisPositiveState();
    } else if (action == "SetAxisNeutralState") {
        SetAxisNeutralState();
    } else if (action == "SetAxisNegativeState") {
        SetAxisNegativeState();
    } else if (action == "FlyEnable") {
        FlyEnable();
    } else {
        return false;
    }
    return true;
}

void JumpButtonHandler::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_name", _name);
    visitor.Field("_flyEnable", _flyEnable);
    visitor.Field("_flyMode", _flyMode);
}

}  // namespace VoxelEngine
