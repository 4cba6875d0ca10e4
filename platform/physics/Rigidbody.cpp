/*
 * Ties one Bullet body to its object. Rebuild joins the object's eligible colliders into one
 * compound shape and makes the body from it when the mass or the kinematic setting changes or the
 * component is enabled, and RemoveBody saves the velocities for the next body. Gravity and damping
 * go to the existing body through ApplySettings. Around a step, Sync carries outside moves into
 * Bullet and WriteBack returns the simulated pose; _syncedMatrix lets them tell an outside move
 * from the body's own.
 */
#include "platform/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

namespace {

// The lengths of the matrix's axis columns, so signs are lost: a scale of (-2, 1, 1) gives (2, 1,
// 1).
glm::vec3 ScaleOf(const glm::mat4& matrix) {
    return {glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])),
            glm::length(glm::vec3(matrix[2]))};
}

// Leaves out the scale, since Bullet poses are rigid; Rebuild puts it into the shapes and their
// offsets.
btTransform PoseOf(const Transform& transform) {
    return btTransform(ToBullet(transform.Rotation()), ToBullet(transform.Position()));
}

}  // namespace

Rigidbody::Rigidbody() = default;
// Defined here because the header only forward-declares the Bullet types, which the unique_ptr
// members need complete to destroy them.
Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    // Mass decides the inertia and, at zero or below, makes the body follow its object, so a new
    // body is needed.
    Rebuild();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    _isKinematic = isKinematic;
    Rebuild();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    ApplySettings();
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = angularDrag;
    ApplySettings();
}

glm::vec3 Rigidbody::Velocity() const {
    // The simulation changes the body's velocity, so _velocity may be out of date while a body
    // exists.
    return _body != nullptr ? ToGlm(_body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    _velocity = velocity;
    if (_body != nullptr) {
        _body->setLinearVelocity(ToBullet(velocity));
        // A sleeping body is not moved by Bullet, so it is woken.
        _body->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _body != nullptr ? ToGlm(_body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    _angularVelocity = velocity;
    if (_body != nullptr) {
        _body->setAngularVelocity(ToBullet(velocity));
        _body->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    AddForceAtPosition(force, GetTransform().Position(), mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
    if (_body == nullptr || !Simulated()) {
        return;
    }
    const btVector3 scaled = ToBullet(Scaled(force, mode));
    // Bullet wants the point relative to the body's origin, in world axes: origin (5, 0, 0) and
    // position (5, 2, 0) give (0, 2, 0).
    const btVector3 arm = ToBullet(position) - _body->getWorldTransform().getOrigin();
    // Forces add up until the step integrates them; impulses change the velocity at once.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        _body->applyForce(scaled, arm);
    } else {
        _body->applyImpulse(scaled, arm);
    }
    _body->activate(true);
}

void Rigidbody::VisitFields(FieldVisitor& visitor) {
    visitor.Field("mass", _mass);
    visitor.Field("drag", _drag);
    visitor.Field("angularDrag", _angularDrag);
    visitor.Field("useGravity", _useGravity);
    visitor.Field("isKinematic", _isKinematic);
}

void Rigidbody::OnEnable() {
    // Has to come before Rebuild, which reaches the Bullet world through _world.
    _world = PhysicsWorld::Shared(GetEngine());
    _world->Add(*this);
    Rebuild();
}

// The colliders go back to being on their own.
void Rigidbody::OnDisable() {
    // The compound holds raw pointers to the colliders' shapes, so it must go before the loop
    // releases them.
    RemoveBody();
    _world->Remove(*this);
    for (Collider* collider : Object().GetComponents<Collider>()) {
        if (collider->_rigidbody == this) {
            collider->_rigidbody = nullptr;
            collider->_shape.reset();
            if (collider->IsActiveAndEnabled()) {
                collider->AddStandalone();
            }
        }
    }
}

void Rigidbody::Rebuild() {
    // Also saves the velocities given to the new body below: one moving at (3, 0, 0) keeps that
    // through a change of mass.
    RemoveBody();
    if (!IsActiveAndEnabled()) {
        return;
    }
    const glm::mat4& matrix = GetTransform().LocalToWorldMatrix();
    const glm::vec3 scale = ScaleOf(matrix);
    _compound = std::make_unique<btCompoundShape>();
    for (Collider* collider : Object().GetComponents<Collider>()) {
        // Triggers stay on their own in the world, where TriggerTracker looks for them.
        if (!collider->IsActiveAndEnabled() || collider->IsTrigger() ||
            !collider->JoinsRigidbody()) {
            continue;
        }
        if (collider->_rigidbody != this) {
            collider->RemoveStandalone();
            collider->_shape.reset();
            collider->_rigidbody = this;
        }
        if (collider->_shape == nullptr) {
            collider->_shape = collider->CreateShape(scale);
            // Such a collider stays attached to this body but adds nothing to the compound.
            if (collider->_shape == nullptr) {
                continue;
            }
            collider->_shape->shape->setUserPointer(collider);
        }
        // The body's pose has no scale, so the offset carries it: a centre of (0, 1, 0) at scale 2
        // lies 2 units above the origin.
        const btTransform offset(btQuaternion::getIdentity(), ToBullet(collider->Center() * scale));
        _compound->addChildShape(offset, collider->_shape->shape.get());
    }

    const bool simulated = Simulated();
    btVector3 inertia(0, 0, 0);
    if (simulated) {
        _compound->calculateLocalInertia(_mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(simulated ? _mass : 0, nullptr, _compound.get(),
                                                  inertia);
    info.m_startWorldTransform = PoseOf(GetTransform());
    _body = std::make_unique<btRigidBody>(info);
    _body->setUserPointer(&Object());
    _body->setLinearVelocity(ToBullet(_velocity));
    _body->setAngularVelocity(ToBullet(_angularVelocity));
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (!simulated) {
        // Without mass Bullet marks a body static; a kinematic one must not be, or the world
        // neither reports it to triggers nor works out its velocity.
        _body->setCollisionFlags(
            (_body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips sleeping bodies when it works out kinematic velocities, so this one must
        // stay awake.
        _body->setActivationState(DISABLE_DEACTIVATION);
        group = btBroadphaseProxy::KinematicFilter;
        // AllFilter has every bit set, so the exclusive or clears just these two: pairs in which
        // neither side is simulated are not collided.
        mask ^= btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter;
    }
    _world->Bullet().world.addRigidBody(_body.get(), group, mask);
    // After adding, because addRigidBody may give the body the world's gravity, even with
    // _useGravity off.
    ApplySettings();
    _syncedMatrix = matrix;
}

void Rigidbody::RemoveBody() {
    if (_body == nullptr) {
        return;
    }
    _velocity = ToGlm(_body->getLinearVelocity());
    _angularVelocity = ToGlm(_body->getAngularVelocity());
    _world->Bullet().world.removeRigidBody(_body.get());
    // The body points to the compound, so it is destroyed first.
    _body.reset();
    _compound.reset();
}

void Rigidbody::ApplySettings() {
    if (_body == nullptr) {
        return;
    }
    _body->setDamping(_drag, _angularDrag);
    int flags = _body->getFlags();
    // The flag keeps Bullet from putting the world's gravity back on a body that has it turned
    // off.
    flags = _useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY;
    _body->setFlags(flags);
    _body->setGravity(_useGravity ? ToBullet(_world->Gravity()) : btVector3(0, 0, 0));
}

void Rigidbody::Sync() {
    const glm::mat4& matrix = GetTransform().LocalToWorldMatrix();
    // Without this test a simulated body would be rounded to the transform's floats and woken at
    // each step, and so never come to rest.
    if (_body == nullptr || matrix == _syncedMatrix) {
        return;
    }
    _syncedMatrix = matrix;
    // A kinematic body's velocity comes from the step between its last two poses.
    _body->setWorldTransform(PoseOf(GetTransform()));
    // A simulated body jumps to the new pose. A kinematic one keeps its old interpolation pose,
    // from which Bullet derives the velocity: 0.1 units in a step of 0.02 s is 5 units per second.
    if (Simulated()) {
        _body->setInterpolationWorldTransform(_body->getWorldTransform());
        _body->activate(true);
    }
    // Setting the pose leaves the broadphase box where it was, and queries before the step would
    // miss the body.
    _world->Bullet().world.updateSingleAabb(_body.get());
}

void Rigidbody::WriteBack() {
    if (_body == nullptr || !Simulated()) {
        return;
    }
    const btTransform& pose = _body->getWorldTransform();
    GetTransform().SetPosition(ToGlm(pose.getOrigin()));
    GetTransform().SetRotation(ToGlm(pose.getRotation()));
    // Read back after both writes, so that the next Sync does not take them for an outside move.
    _syncedMatrix = GetTransform().LocalToWorldMatrix();
}

glm::vec3 Rigidbody::Scaled(const glm::vec3& force, ForceMode mode) const {
    // Bullet divides by the mass, so these modes multiply by it first: an acceleration of 3 on
    // mass 2 becomes a force of 6.
    const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    return perMass ? force * _mass : force;
}

}  // namespace Platform
