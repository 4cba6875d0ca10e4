#pragma once

#include <string>

#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "player/VirtualButtons.h"

namespace VoxelEngine {

// The jump panel: presses and releases the jump button and switches to the fly panel. Its
// operations are the actions the panel's buttons run.
class JumpButtonHandler : public Platform::Component, public Platform::IActionReceiver {
public:
    void SetDownState();
    void SetUpState();
    void SetAxisPositiveState();
    void SetAxisNeutralState();
    void SetAxisNegativeState();
    void FlyEnable();

    bool RunAction(std::string_view action) override;
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::VirtualInput& Input() const;

    std::string _name = "Jump";
    std::string _flyEnable = "FlyEnable";
    Platform::Handle<Platform::SceneObject> _flyMode;
    VirtualButtons _buttons;
};

}  // namespace VoxelEngine
