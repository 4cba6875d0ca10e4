#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/CanvasGroup.h"

namespace VoxelEngine {

// Shows the on-screen controls under its canvas group while the player plays by touch. Once the
// keyboard or the mouse is used they vanish and let every pointer through to what lies behind,
// the touch area; the next touch brings them back.
class TouchControlsVisibility : public Platform::Component {
public:
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Platform::Handle<Platform::Ui::CanvasGroup> _group;
};

}  // namespace VoxelEngine
