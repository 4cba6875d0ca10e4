#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Event.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFlags.h"
#include "platform/physics/ControllerColliderHit.h"

namespace Platform {

// A capsule mover: an upright capsule (its object's rotation and scale aside) that moves only
// when told to, sliding along what it hits, climbing steps up to `stepOffset` and keeping
// `skinWidth` away from surfaces. It collides with every non-trigger collider but its own; rigid
// bodies bounce off it. Rays and triggers see it like any collider.
class CharacterController : public Collider {
public:
    // Moves by `motion` (world units), in three passes: up (with the step offset), sideways,
    // then down. Fires ColliderHit for each collider it hit once the object is in its new
    // place; Velocity then still gives the previous move's.
    CollisionFlags Move(const glm::vec3& motion);
    // Moves horizontally at `speed` (units per second; y is ignored) for this frame's or this
    // physics step's duration, with gravity; true when grounded afterwards.
    bool SimpleMove(const glm::vec3& speed);

    // The last move collided below.
    bool IsGrounded() const { return HasFlag(_flags, CollisionFlags::Below); }
    CollisionFlags Flags() const { return _flags; }
    // What the last move achieved, per second of the duration it ran in.
    const glm::vec3& Velocity() const { return _velocity; }

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // From end to end, at least two radii.
    float Height() const { return _height; }
    void SetHeight(float height);
    // Degrees: steeper surfaces are not walked on but slid along.
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees) { _slopeLimit = degrees; }
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float height) { _stepOffset = height; }
    float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float width) { _skinWidth = width; }
    // Before each move, pushes the capsule out of colliders it overlaps.
    bool EnableOverlapRecovery() const { return _enableOverlapRecovery; }
    void SetEnableOverlapRecovery(bool on) { _enableOverlapRecovery = on; }

    Event<const ControllerColliderHit&> ColliderHit;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    std::unique_ptr<ColliderShape> CreateShape(const glm::vec3& scale) const override;
    Pose WorldPose() const override;
    bool JoinsRigidbody() const override { return false; }
    bool IsKinematic() const override { return true; }

private:
    float ShapeRadius() const;

    float _radius = 0.5f;
    float _height = 2.0f;
    float _slopeLimit = 45.0f;
    float _stepOffset = 0.3f;
    float _skinWidth = 0.08f;
    bool _enableOverlapRecovery = true;
    CollisionFlags _flags = CollisionFlags::None;
    glm::vec3 _velocity{0.0f};
    float _fallSpeed = 0;  // of SimpleMove
};

}  // namespace Platform
