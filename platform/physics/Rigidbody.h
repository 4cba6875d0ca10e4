#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"

class btCompoundShape;
class btRigidBody;

namespace Platform {

class PhysicsWorld;

// How AddForce's vector is applied: over the next step (Force: newtons, Acceleration: units per
// second squared) or at once (Impulse: newton seconds, VelocityChange: units per second).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Moves its object's colliders as one body: simulated (writes its pose back to the object after
// every physics step) or kinematic (follows the object). The object's position is the body's
// origin; the colliders' centres place them about it.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // Damping of linear and angular velocity, per second.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about each axis.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    // Ignored by bodies that are not simulated, and while the component is not live.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Also turns the body when `position` (world space) is off its origin.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    // Gathers the live colliders of the object into the body again.
    void Rebuild();
    void RemoveBody();
    void ApplySettings();
    // For the physics world's step: before it, takes the object's pose if someone moved it (or
    // always, when kinematic); after it, writes the simulated pose to the object.
    void Sync();
    void WriteBack();
    glm::vec3 Scaled(const glm::vec3& force, ForceMode mode) const;
    // Kinematic, or without mass: follows its object.
    bool Simulated() const { return !_isKinematic && _mass > 0; }

    float _mass = 1.0f;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    std::shared_ptr<PhysicsWorld> _world;
    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btRigidBody> _body;
    glm::mat4 _syncedMatrix{0.0f};
    // Kept while there is no Bullet body.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
};

}  // namespace Platform
