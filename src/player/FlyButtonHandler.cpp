/*
 * Turns the fly panel's named actions into presses and releases of virtual buttons. RunAction
 * picks the method by name, and the rise and sink methods forward to the engine's input, so
 * whoever reads those buttons needs no link to the panel. The buttons are registered on creation
 * and given back on destruction, and JumpEnable swaps this panel for the jump panel.
 */
#include "player/FlyButtonHandler.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"

namespace VoxelEngine {

void FlyButtonHandler::OnCreate() {
    _buttons.Register(Input(), _flyUp);
    _buttons.Register(Input(), _flyDown);
    _buttons.Register(Input(), _jumpEnable);
}

void FlyButtonHandler::OnDestroy() {
    _buttons.UnregisterAll(Input());
}

Platform::VirtualInput& FlyButtonHandler::Input() const {
    return GetEngine().Input();
}

void FlyButtonHandler::SetAscendDownState() {
    Input().PressButton(_flyUp);
}

void FlyButtonHandler::SetAscendUpState() {
    Input().ReleaseButton(_flyUp);
}

void FlyButtonHandler::SetDescendDownState() {
    Input().PressButton(_flyDown);
}

void FlyButtonHandler::SetDescendUpState() {
    Input().ReleaseButton(_flyDown);
}

// FlyToggleKey also calls this directly. An empty _jumpMode is skipped, but this panel still hides
// and the switch button is still released.
void FlyButtonHandler::JumpEnable() {
    if (Platform::SceneObject* jumpMode = _jumpMode.Get()) {
        jumpMode->SetActive(true);
    }
    Object().SetActive(false);
    Input().ReleaseButton(_jumpEnable);
}

// Names are matched exactly, case included; any other text runs nothing and returns false.
bool FlyButtonHandler::RunAction(std::string_view action) {
    if (action == "SetAscendDownState") {
        SetAscendDownState();
    } else if (action == "SetAscendUpState") {
        SetAscendUpState();
    } else if (action == "SetDescendDownState") {
        SetDescendDownState();
    } else if (action == "SetDescendUpState") {
        SetDescendUpState();
    } else if (action == "JumpEnable") {
        JumpEnable();
    } else {
        return false;
    }
    return true;
}

void FlyButtonHandler::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_flyUp", _flyUp);
    visitor.Field("_flyDown", _flyDown);
    visitor.Field("_jumpEnable", _jumpEnable);
    visitor.Field("_jumpMode", _jumpMode);
}

}  // namespace VoxelEngine
