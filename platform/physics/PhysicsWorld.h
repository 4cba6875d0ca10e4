#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

class btCollisionObject;

namespace Platform {

class Collider;
class Engine;
class MeshObjectGrid;
class Rigidbody;
class TriggerTracker;
struct BulletWorld;

// The physics of one engine, on Bullet in double precision. Each step (the engine's fixed step)
// first moves colliders to their objects, simulates rigid bodies, writes them back to their
// objects and then tells trigger listeners what entered and left. Main thread only.
class PhysicsWorld {
public:
    // The engine's world, made on first use and installed as the engine's physics step, which
    // owns it.
    static PhysicsWorld& Of(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Units per second squared; (0, -9.81, 0) at first.
    const glm::vec3& Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity);

    // The nearest hit within maxDistance along direction (any length but zero). Colliders that
    // contain the origin and the back faces of meshes are not hit.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance, LayerMask layerMask = AllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    // A sphere swept from origin along direction; colliders it overlaps at the start are not hit.
    std::optional<RaycastHit> SphereCast(const glm::vec3& origin, float radius,
                                         const glm::vec3& direction, float maxDistance,
                                         LayerMask layerMask = AllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore) const;

    // Puts every collider and kinematic body where its object is now; each step begins with it.
    void SyncTransforms();
    void Step(float seconds);

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    PhysicsWorld();
    static std::shared_ptr<PhysicsWorld> Shared(Engine& engine);
    BulletWorld& Bullet() const { return *_bullet; }
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // After a collider on its own was placed anew.
    void Moved(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    std::unique_ptr<BulletWorld> _bullet;
    std::unique_ptr<TriggerTracker> _triggers;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    // Colliders in the world on their own, not moved by a rigid body.
    std::vector<Collider*> _colliders;
    // Of those, the mesh colliders' objects for ray casts, and the others'.
    std::unique_ptr<MeshObjectGrid> _meshes;
    std::vector<btCollisionObject*> _others;
    std::vector<Rigidbody*> _bodies;
    std::size_t _addedSinceTidy = 0;
};

}  // namespace Platform
