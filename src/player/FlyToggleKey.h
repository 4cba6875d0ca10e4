#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "player/VirtualButtons.h"

namespace VoxelEngine {

class FlyButtonHandler;
class JumpButtonHandler;

// The keyboard's switch between walking and flying: the button "FlyToggle" acts as the switch
// button of whichever panel shows, so the panels stay in step with the mode.
class FlyToggleKey : public Platform::Component {
public:
    static constexpr const char* ButtonName = "FlyToggle";

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Platform::Handle<JumpButtonHandler> _jumpMode;
    Platform::Handle<FlyButtonHandler> _flyMode;
    VirtualButtons _buttons;
};

}  // namespace VoxelEngine
