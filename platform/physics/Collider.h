#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"

class btCollisionObject;

namespace Platform {

class PhysicsWorld;
class Rigidbody;
struct ColliderShape;

// A shape of its object in the engine's physics world, on the object's layer, while the
// component is enabled on an active object. On its own it stays where its object was at the
// last physics step; with an enabled Rigidbody on the same object it moves with that body
// (triggers, meshes and character movers always stay on their own). A trigger collides with
// nothing: it reports what overlaps it to the trigger listeners of both objects, for pairs in
// which at least one side has a rigid body or is a character mover.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // The shape's offset from the object's origin, in the object's space.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The rigid body that moves this collider, or null.
    Rigidbody* AttachedRigidbody() const { return _rigidbody; }
    // Takes part in collisions and queries: live and with a shape (an empty mesh has none).
    bool InWorld() const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    // Where the shape's centre is, how it is turned and the scale its size is multiplied by.
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    void OnEnable() override;
    void OnDisable() override;

    // The shape about its centre, sized for `scale`; null when there is nothing to collide with.
    virtual std::unique_ptr<ColliderShape> CreateShape(const glm::vec3& scale) const = 0;
    // The object's position, rotation and scale, offset by the centre.
    virtual Pose WorldPose() const;
    virtual bool JoinsRigidbody() const { return true; }
    // A kinematic collider is one that moves itself and pushes rigid bodies.
    virtual bool IsKinematic() const { return false; }
    // Builds the shape again after its size or data changed.
    void Refresh();
    // Moves the shape to `pose` now, without waiting for the next step.
    void PlaceAt(const Pose& pose);
    // The world joined when enabled, and the Bullet object of a collider on its own (else null).
    PhysicsWorld& World() const { return *_world; }
    btCollisionObject* StandaloneObject() const { return _object.get(); }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class TriggerTracker;

    void Join();
    void Leave();
    void AddStandalone();
    void RemoveStandalone();
    // For the physics world's step: follows the object if it moved; true when the shape must be
    // built again for a new scale (Refresh, which changes the world's collider list).
    bool Sync();

    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
    std::shared_ptr<PhysicsWorld> _world;
    std::unique_ptr<ColliderShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // on its own only
    Rigidbody* _rigidbody = nullptr;
    glm::mat4 _syncedMatrix{0.0f};
    glm::vec3 _shapeScale{1.0f};
    std::size_t _slot = 0;  // in the world's collider list
};

}  // namespace Platform
