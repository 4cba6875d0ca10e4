/*
 * Shows the energy field where the camera looks when it enters the trigger: a ray from the camera
 * finds the point, and the shared effect is started, moved there and turned to the field's axis.
 */
#include "render/ForceField.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "render/EnergyFieldFX.h"

namespace VoxelEngine {

void ForceField::OnTriggerEnter(Platform::Collider& other) {
    if (other.Object().Tag() != "MainCamera") {
        return;
    }
    const Platform::Transform& camera = other.GetTransform();
    const auto hit = Platform::PhysicsWorld::Of(GetEngine())
                         .Raycast(camera.Position(), camera.Forward(), RayLength);
    // Play comes last because it starts the effect: a missed ray must not start it, and a running
    // one is not moved.
    if (!hit || !_fieldFx || !_fieldFx->Play()) {
        return;
    }
    Platform::Transform& effect = _fieldFx->GetTransform();
    effect.SetPosition(hit->point + glm::vec3(0, _heightOffset, 0));
    effect.SetRotation(
        Platform::EulerRotation(_xAligned ? glm::vec3(90, 90, 0) : glm::vec3(90, 180, 0)));
}

void ForceField::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_fieldFx", _fieldFx);
    visitor.Field("_xAligned", _xAligned);
    visitor.Field("_heightOffset", _heightOffset);
}

}  // namespace VoxelEngine
