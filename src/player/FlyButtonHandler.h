#pragma once

#include <string>

#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "player/VirtualButtons.h"

namespace VoxelEngine {

// The fly panel: rise and sink buttons held down, and the switch back to the jump panel. Its
// operations are the actions the panel's buttons run.
class FlyButtonHandler : public Platform::Component, public Platform::IActionReceiver {
public:
    void SetAscendDownState();
    void SetAscendUpState();
    void SetDescendDownState();
    void SetDescendUpState();
    void JumpEnable();

    bool RunAction(std::string_view action) override;
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::VirtualInput& Input() const;

    std::string _flyUp = "FlyUp";
    std::string _flyDown = "FlyDown";
    std::string _jumpEnable = "JumpEnable";
    Platform::Handle<Platform::SceneObject> _jumpMode;
    VirtualButtons _buttons;
};

}  // namespace VoxelEngine
