/*
 * Moves an upright capsule on request and reports what it met. A CapsuleMover slides a local
 * centre position; the result goes back to the transform, from there to the Bullet object, and
 * last to the listeners. The sides hit stay in _flags, which tell the next SimpleMove whether to
 * go on falling.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (!InWorld()) {
        _flags = CollisionFlags::None;
        _velocity = glm::vec3(0.0f);
        return _flags;
    }
    const btVector3 start = ToBullet(WorldPose().position);
    btVector3 position = start;
    CapsuleMover mover(World().Bullet().world, *StandaloneObject(),
                       {ShapeRadius(), _height, _skinWidth, _slopeLimit, _stepOffset});
    if (_enableOverlapRecovery) {
        mover.Recover(position);
    }
    _flags = mover.Move(position, ToBullet(motion));

    // The mover works on the capsule's centre, so the offset that WorldPose added comes off again.
    // PlaceAt runs before the ColliderHit calls, so that listeners' queries find the capsule in
    // its new place.
    GetTransform().SetPosition(ToGlm(position) - Center());
    PlaceAt(WorldPose());
    const float length = glm::length(motion);
    const glm::vec3 direction = length > 0 ? motion / length : glm::vec3(0.0f);
    for (const CapsuleMover::Hit& hit : mover.Hits()) {
        if (Collider* collider = hit.collider.Get()) {
            ColliderHit.Invoke(
                {this, collider, ToGlm(hit.point), ToGlm(hit.normal), direction, length});
        }
    }
    const float seconds = Time().deltaTime;
    // Includes any shift made by Recover, as start was taken before it: 0.1 units in 0.02 seconds
    // give 5.
    _velocity = seconds > 0 ? ToGlm(position - start) / seconds : glm::vec3(0.0f);
    return _flags;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    const float seconds = Time().deltaTime;
    if (IsGrounded()) {
        // Gravity is still added after the reset, so a grounded mover keeps pressing down and can
        // report Below again: at -10 and 0.02 seconds the move is -0.004.
        _fallSpeed = 0;
    }
    _fallSpeed += PhysicsWorld::Of(GetEngine()).Gravity().y * seconds;
    Move(glm::vec3(speed.x, _fallSpeed, speed.z) * seconds);
    return IsGrounded();
}

void CharacterController::SetRadius(float radius) {
    _radius = radius;
    Refresh();
}

void CharacterController::SetHeight(float height) {
    _height = height;
    Refresh();
}

void CharacterController::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Field("radius", _radius);
    visitor.Field("height", _height);
    visitor.Field("slopeLimit", _slopeLimit);
    visitor.Field("stepOffset", _stepOffset);
    visitor.Field("skinWidth", _skinWidth);
    visitor.Field("enableOverlapRecovery", _enableOverlapRecovery);
}

std::unique_ptr<ColliderShape> CharacterController::CreateShape(const glm::vec3&) const {
    auto shape = std::make_unique<ColliderShape>();
    // btCapsuleShape takes the distance between the centres of its round ends: radius 0.5 and
    // height 2 leave 1, and a height under two radii leaves 0.
    shape->shape = std::make_unique<btCapsuleShape>(ShapeRadius(),
                                                    std::max(_height - 2 * ShapeRadius(), 0.0f));
    return shape;
}

float CharacterController::ShapeRadius() const {
    return std::max(_radius, 1e-3f);
}

// The scale stays at 1, so Sync never asks for a rebuild.
Collider::Pose CharacterController::WorldPose() const {
    Pose pose;
    pose.position = GetTransform().Position() + Center();
    return pose;
}

}  // namespace Platform
