/*
 * Polls one virtual button in each update and, when it goes down, calls the switch method of the
 * active panel, the same method that the panel's own action runs.
 */
#include "player/FlyToggleKey.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "player/FlyButtonHandler.h"
#include "player/JumpButtonHandler.h"

namespace VoxelEngine {

void FlyToggleKey::OnCreate() {
    _buttons.Register(GetEngine().Input(), ButtonName);
}

void FlyToggleKey::OnDestroy() {
    _buttons.UnregisterAll(GetEngine().Input());
}

void FlyToggleKey::OnUpdate() {
    if (!GetEngine().Input().GetButtonDown(ButtonName)) {
        return;
    }
    JumpButtonHandler* jump = _jumpMode.Get();
    FlyButtonHandler* fly = _flyMode.Get();
    // The else matters: FlyEnable shows the fly panel, which could then pass its own check and
    // switch straight back. If both panels are active the jump panel wins; if neither is, the
    // press does nothing.
    if (jump != nullptr && jump->Object().ActiveInHierarchy()) {
        jump->FlyEnable();
    } else if (fly != nullptr && fly->Object().ActiveInHierarchy()) {
        fly->JumpEnable();
    }
}

void FlyToggleKey::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_jumpMode", _jumpMode);
    visitor.Field("_flyMode", _flyMode);
}

}  // namespace VoxelEngine
