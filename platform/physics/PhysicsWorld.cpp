/*
 * Ties the engine to one Bullet world and keeps the lists of colliders and bodies that work on it.
 * The world is held by the engine's physicsStep callable and made when first asked for. Each step
 * syncs the colliders and then the bodies, simulates if there are bodies, writes their results
 * back and updates the triggers. Colliders sit in one list for syncing and are also split by
 * shape, mesh objects in a grid and the rest in a plain list, for ray casts to use.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/BulletQueries.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshGridShape.h"
#include "platform/physics/MeshObjectGrid.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerTracker.h"

namespace Platform {

namespace {

// The engine's physics step; it owns the world, and Of finds the world through it.
struct Stepper {
    std::shared_ptr<PhysicsWorld> world;

    void operator()(float seconds) const { world->Step(seconds); }
};

constexpr std::size_t FewColliders = 16;

// Keeps the end of an endless cast within Bullet's range.
constexpr float LongestCast = 1e6f;

struct Cast {
    btVector3 from;
    btVector3 to;
};

// The direction need not be of unit length: (0, 0, 2) with a distance of 10 is scaled by 10 / 2
// and ends 10 units along z.
std::optional<Cast> MakeCast(const glm::vec3& origin, const glm::vec3& direction,
                             float maxDistance) {
    const btVector3 unit = ToBullet(direction);
    const double length = unit.length();
    // Written as a negated comparison so that a NaN distance is turned away too.
    if (length == 0 || !(maxDistance > 0)) {
        return std::nullopt;
    }
    const btVector3 from = ToBullet(origin);
    return Cast{from, from + unit * (std::min(maxDistance, LongestCast) / length)};
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : _bullet(std::make_unique<BulletWorld>()),
      _triggers(std::make_unique<TriggerTracker>()),
      _meshes(std::make_unique<MeshObjectGrid>()) {
    _bullet->world.setGravity(ToBullet(_gravity));
}

// Defined here, where the types held by the unique pointers are complete and can be deleted.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    return *Shared(engine);
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::Shared(Engine& engine) {
    // target gives null if physicsStep is empty or holds some other callable; then a new world is
    // made and the callable replaced. Later calls find that same world.
    if (const auto* stepper = engine.physicsStep.target<Stepper>()) {
        return stepper->world;
    }
    Stepper stepper{std::shared_ptr<PhysicsWorld>(new PhysicsWorld())};
    engine.physicsStep = stepper;
    return stepper.world;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _gravity = gravity;
    _bullet->world.setGravity(ToBullet(gravity));
    // Comes after the world's setGravity, which can overwrite the gravity of Bullet's bodies, so
    // that each body's own settings are applied last.
    for (Rigidbody* body : _bodies) {
        body->ApplySettings();
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask layerMask,
                                                QueryTriggers triggers) const {
    const std::optional<Cast> cast = MakeCast(origin, direction, maxDistance);
    if (!cast) {
        return std::nullopt;
    }
    // Few other colliders are quicker to test one by one than to find in the broadphase.
    const bool few = _bodies.empty() && _others.size() <= FewColliders;
    // Mesh colliders are passed as the grid in either case. A single rigid body is enough to
    // withhold the list of others.
    const std::optional<QueryHit> hit = CastRay(_bullet->world, *_meshes, few ? &_others : nullptr,
                                                cast->from, cast->to, {layerMask, triggers});
    return hit ? std::optional(hit->hit) : std::nullopt;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius,
                                                   const glm::vec3& direction, float maxDistance,
                                                   LayerMask layerMask,
                                                   QueryTriggers triggers) const {
    const std::optional<Cast> cast = MakeCast(origin, direction, maxDistance);
    if (!cast || !(radius > 0)) {
        return std::nullopt;
    }
    const btSphereShape sphere(radius);
    const std::optional<QueryHit> hit =
        CastConvex(_bullet->world, sphere, cast->from, cast->to, {layerMask, triggers});
    return hit ? std::optional(hit->hit) : std::nullopt;
}

void PhysicsWorld::SyncTransforms() {
    std::vector<Collider*> rescaled;
    for (Collider* collider : _colliders) {
        if (collider->Sync()) {
            rescaled.push_back(collider);
        }
    }
    // Refreshed only after the loop above has ended, so that a change to _colliders during a
    // refresh cannot upset it.
    for (Collider* collider : rescaled) {
        collider->Refresh();
    }
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        _bodies[i]->Sync();
    }
}

void PhysicsWorld::Step(float seconds) {
    SyncTransforms();
    // After many colliders were added (a world built), the broadphase's tree is rebuilt: grown one
    // leaf at a time it serves ray casts poorly, and without bodies Bullet's step never tidies it.
    if (_addedSinceTidy > _colliders.size() / 8 + 16) {
        // With 800 colliders this takes more than 800 / 8 + 16 = 116 additions; the 16 keeps small
        // worlds from rebuilding after every few.
        _bullet->broadphase.optimize();
        _addedSinceTidy = 0;
    }
    if (!_bodies.empty()) {
        // With 0 as the most substeps, Bullet takes the whole of `seconds` as one step instead of
        // dividing it into fixed ones.
        _bullet->world.stepSimulation(seconds, 0);
        for (Rigidbody* body : _bodies) {
            body->WriteBack();
        }
    }
    _triggers->Update(_bullet->world, _colliders);
}

void PhysicsWorld::Add(Collider& collider) {
    // The collider's place in _colliders, which lets Remove take it out without a search.
    collider._slot = _colliders.size();
    _colliders.push_back(&collider);
    ++_addedSinceTidy;
    btCollisionObject& object = *collider._object;
    if (MeshGridShape::Is(*object.getCollisionShape())) {
        // The grid reads the object's broadphase box, so the object must already be in the
        // broadphase here.
        _meshes->Add(object);
    } else {
        _others.push_back(&object);
    }
}

void PhysicsWorld::Remove(Collider& collider) {
    Collider* last = _colliders.back();
    // The last collider fills the gap: removing slot 2 of 5 moves the one in slot 4 there, so the
    // order is not kept. Removing the last one just rewrites its own slot before the pop.
    _colliders[collider._slot] = last;
    last->_slot = collider._slot;
    _colliders.pop_back();
    btCollisionObject& object = *collider._object;
    // The shape decides which list is searched, so it must still be of the same kind as when the
    // collider was added.
    if (MeshGridShape::Is(*object.getCollisionShape())) {
        _meshes->Remove(object);
    } else {
        std::erase(_others, &object);
    }
}

void PhysicsWorld::Moved(Collider& collider) {
    btCollisionObject& object = *collider._object;
    if (MeshGridShape::Is(*object.getCollisionShape())) {
        // Removal goes by the stored cell index, so it works although the box has already changed;
        // Add then files by the new box, which must be up to date.
        _meshes->Remove(object);
        _meshes->Add(object);
    }
}

void PhysicsWorld::Add(Rigidbody& body) {
    _bodies.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    // Searches the whole list and keeps the order of the other bodies; a body that is not in it
    // changes nothing.
    std::erase(_bodies, &body);
}

}  // namespace Platform
