/*
 * Keeps a component's shape in the Bullet world while it is enabled. Join either leaves the
 * collider to a live Rigidbody, which then rebuilds itself, or gives it a Bullet object of its
 * own; Leave undoes this, going by _rigidbody. Changes of size run through Refresh, moves through
 * Sync and PlaceAt. Bullet holds raw pointers to the object and its shape, so the object must
 * leave the world before either is freed.
 */
#include "platform/physics/Collider.h"

#include <glm/geometric.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

namespace {

btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(Platform::ToBullet(rotation), Platform::ToBullet(position));
}

Rigidbody* LiveRigidbody(const SceneObject& object) {
    Rigidbody* body = object.GetComponent<Rigidbody>();
    return body != nullptr && body->IsActiveAndEnabled() ? body : nullptr;
}

}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger != isTrigger) {
        _isTrigger = isTrigger;
        if (IsActiveAndEnabled()) {
            // A trigger stands alone where a solid collider may belong to a body, so the change
            // needs a full leave and join. Leave goes by _rigidbody, so the new _isTrigger does
            // not disturb it.
            Leave();
            Join();
        }
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    Refresh();
}

bool Collider::InWorld() const {
    return IsActiveAndEnabled() && _shape != nullptr;
}

void Collider::VisitFields(FieldVisitor& visitor) {
    visitor.Field("isTrigger", _isTrigger);
    visitor.Field("center", _center);
}

void Collider::OnEnable() {
    Join();
}

void Collider::OnDisable() {
    Leave();
}

Collider::Pose Collider::WorldPose() const {
    const Transform& transform = GetTransform();
    const glm::mat4& matrix = transform.LocalToWorldMatrix();
    Pose pose;
    pose.position = glm::vec3(matrix * glm::vec4(_center, 1.0f));
    pose.rotation = transform.Rotation();
    // These are the lengths of the matrix's axes, so a mirrored scale of -2 counts as 2.
    pose.scale = {glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])),
                  glm::length(glm::vec3(matrix[2]))};
    return pose;
}

void Collider::Refresh() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    if (Rigidbody* body = _rigidbody) {
        body->RemoveBody();
        _shape.reset();
        body->Rebuild();
        return;
    }
    // Removal comes first because AddStandalone replaces the shape that the old object still
    // points to.
    RemoveStandalone();
    AddStandalone();
}

void Collider::PlaceAt(const Pose& pose) {
    _syncedMatrix = GetTransform().LocalToWorldMatrix();
    if (_object == nullptr) {
        return;
    }
    _object->setWorldTransform(ToBullet(pose.position, pose.rotation));
    // Without a new bounding box, queries before the next step would look for the object at its
    // old place.
    _world->Bullet().world.updateSingleAabb(_object.get());
    _world->Moved(*this);
}

void Collider::Join() {
    // Set before either branch, as AddStandalone works through it.
    _world = PhysicsWorld::Shared(GetEngine());
    Rigidbody* body = JoinsRigidbody() && !_isTrigger ? LiveRigidbody(Object()) : nullptr;
    if (body != nullptr) {
        body->Rebuild();
    } else {
        AddStandalone();
    }
}

void Collider::Leave() {
    // The link is cleared before Rebuild, which thus meets a collider that no longer names the
    // body.
    if (Rigidbody* body = std::exchange(_rigidbody, nullptr)) {
        body->Rebuild();
    } else {
        RemoveStandalone();
    }
    _shape.reset();
}

void Collider::AddStandalone() {
    const Pose pose = WorldPose();
    _syncedMatrix = GetTransform().LocalToWorldMatrix();
    _shapeScale = pose.scale;
    _shape = CreateShape(pose.scale);
    if (_shape == nullptr) {
        return;
    }
    _shape->shape->setUserPointer(this);
    _object = std::make_unique<btCollisionObject>();
    _object->setCollisionShape(_shape->shape.get());
    _object->setUserPointer(&Object());
    _object->setWorldTransform(ToBullet(pose.position, pose.rotation));
    int flags = IsKinematic() ? btCollisionObject::CF_KINEMATIC_OBJECT
                              : btCollisionObject::CF_STATIC_OBJECT;
    if (_isTrigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    _object->setCollisionFlags(flags);
    // Static and kinematic objects need no pairs among themselves, only with rigid bodies.
    const int group =
        IsKinematic() ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
    // AllFilter has every bit set, so the exclusive or clears just these two.
    const int mask = btBroadphaseProxy::AllFilter ^
                     (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
    _object->forceActivationState(IsKinematic() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    _world->Bullet().world.addCollisionObject(_object.get(), group, mask);
    _world->Add(*this);
}

void Collider::RemoveStandalone() {
    // Null for a collider on a body or without a shape, where there is nothing to take out.
    if (_object == nullptr) {
        return;
    }
    _world->Bullet().world.removeCollisionObject(_object.get());
    _world->Remove(*this);
    _object.reset();
}

bool Collider::Sync() {
    const glm::mat4& matrix = GetTransform().LocalToWorldMatrix();
    if (matrix == _syncedMatrix) {
        return false;
    }
    const Pose pose = WorldPose();
    if (pose.scale != _shapeScale) {
        // Returns before PlaceAt, so _syncedMatrix stays old until AddStandalone records the new
        // matrix and scale.
        return true;
    }
    PlaceAt(pose);
    return false;
}

}  // namespace Platform
