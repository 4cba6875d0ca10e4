#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Platform {
class Camera;
namespace Ui {
class Button;
class Text;
}  // namespace Ui
}  // namespace Platform

namespace VoxelEngine {

// A developer panel: four buttons move the camera's far plane by +100, +10, -100 and -10, and
// a label shows it every frame.
class FarPlaneUtil : public Platform::Component {
public:
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Bind(const Platform::Handle<Platform::Ui::Button>& button, float change);

    Platform::Handle<Platform::Camera> _camera;
    Platform::Handle<Platform::Ui::Text> _farPlaneText;
    Platform::Handle<Platform::Ui::Button> _plus100Button;
    Platform::Handle<Platform::Ui::Button> _plus10Button;
    Platform::Handle<Platform::Ui::Button> _minus100Button;
    Platform::Handle<Platform::Ui::Button> _minus10Button;
};

}  // namespace VoxelEngine
