/*
 * Wires four buttons to the camera's far plane and prints its current value. OnStart binds the
 * buttons once, and OnUpdate reads the camera itself, so the label also follows changes made
 * elsewhere.
 */
#include "render/FarPlaneUtil.h"

#include <fmt/format.h>

#include "platform/core/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace VoxelEngine {

void FarPlaneUtil::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_camera", _camera);
    visitor.Field("_farPlaneText", _farPlaneText);
    visitor.Field("_plus100Button", _plus100Button);
    visitor.Field("_plus10Button", _plus10Button);
    visitor.Field("_minus100Button", _minus100Button);
    visitor.Field("_minus10Button", _minus10Button);
}

void FarPlaneUtil::OnStart() {
    Bind(_plus100Button, 100);
    Bind(_plus10Button, 10);
    Bind(_minus100Button, -100);
    Bind(_minus10Button, -10);
}

void FarPlaneUtil::OnUpdate() {
    if (_camera && _farPlaneText) {
        _farPlaneText->SetText(fmt::format("Far Plane: {}", _camera->FarClipPlane()));
    }
}

void FarPlaneUtil::Bind(const Platform::Handle<Platform::Ui::Button>& button, float change) {
    // A button left unset is skipped, so a panel may have fewer than four.
    if (!button) {
        return;
    }
    // The handler holds its own copy of the camera handle, so _camera must be set before binding;
    // the handle is tested at each click.
    button->AddClickHandler([camera = _camera, change] {
        if (camera) {
            camera->SetFarClipPlane(camera->FarClipPlane() + change);
        }
    });
}

}  // namespace VoxelEngine
