/*
 * Finds the collider pairs that touch at each update and reports the changes since the one before.
 * Update collects pairs through Overlaps, which runs a Bullet contact test for each trigger, then
 * sorts them and compares them with the sorted _inside. Pairs only in the old list have ended and
 * pairs only in the new one have begun. Notify passes each change to the listeners on both
 * objects, which may alter the scene while it runs.
 */
#include "platform/physics/TriggerTracker.h"

#include <algorithm>
#include <iterator>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletQueries.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ITriggerListener.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

namespace {

void NotifyObject(Collider& self, Collider& other, bool entered) {
    for (ITriggerListener* listener : self.Object().GetComponents<ITriggerListener>()) {
        const auto* component = dynamic_cast<const Component*>(listener);
        // Tested right before the call, since an earlier listener may have disabled this one.
        // Listeners that are not components are passed over.
        if (component != nullptr && component->IsActiveAndEnabled()) {
            entered ? listener->OnTriggerEnter(other) : listener->OnTriggerExit(other);
        }
    }
}

// Everything the trigger touches that takes part: with a static trigger, only what moves.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject& trigger, bool triggerMoves)
        : _trigger(trigger), _triggerMoves(triggerMoves) {}

    // Replaces Bullet's group and mask test, so collision filters play no part here. Kinematic
    // bodies get past a static trigger because Rigidbody::Rebuild clears their static flag.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &_trigger && (_triggerMoves || !object->isStaticObject());
    }

    // Bullet calls this for each contact point, so one collider can be found several times; Update
    // removes the repeats.
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        const btCollisionObjectWrapper* other =
            first->getCollisionObject() == &_trigger ? second : first;
        if (Collider* collider = ColliderOf(*other)) {
            found.push_back(collider);
        }
        return 0;
    }

    std::vector<Collider*> found;

private:
    const btCollisionObject& _trigger;
    bool _triggerMoves;
};

bool Moves(const Collider& collider) {
    if (collider.AttachedRigidbody() != nullptr) {
        return true;
    }
    // Rigidbody::Rebuild leaves triggers out of its compound, so a trigger that moves with a body
    // is recognised by the live Rigidbody on its object.
    const auto* body = collider.Object().GetComponent<Rigidbody>();
    return body != nullptr && body->IsActiveAndEnabled();
}

}  // namespace

void TriggerTracker::Update(btCollisionWorld& world, const std::vector<Collider*>& colliders) {
    std::vector<Pair> inside;
    for (Collider* collider : colliders) {
        if (collider->IsTrigger()) {
            Overlaps(world, *collider, inside);
        }
    }
    // std::unique and std::set_difference both need this order. It goes by creation order, not by
    // address, so listeners are called in a repeatable order.
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());

    std::vector<Pair> left;
    std::vector<Pair> entered;
    // With A and B inside before and B and C now, A has left and C has entered.
    std::set_difference(_inside.begin(), _inside.end(), inside.begin(), inside.end(),
                        std::back_inserter(left));
    std::set_difference(inside.begin(), inside.end(), _inside.begin(), _inside.end(),
                        std::back_inserter(entered));
    // Stored before any listener runs; the loops below use their own lists.
    _inside = std::move(inside);
    for (const Pair& pair : left) {
        Notify(pair, false);
    }
    for (const Pair& pair : entered) {
        Notify(pair, true);
    }
}

void TriggerTracker::Overlaps(btCollisionWorld& world, Collider& trigger,
                              std::vector<Pair>& pairs) {
    const bool triggerMoves = Moves(trigger) || trigger.IsKinematic();
    OverlapCallback callback(*trigger._object, triggerMoves);
    world.contactTest(trigger._object.get(), callback);
    for (Collider* other : callback.found) {
        const bool otherMoves = Moves(*other) || other->IsKinematic();
        // Colliders of one object never pair with each other, and at least one side must be able
        // to move.
        if (&other->Object() != &trigger.Object() && (triggerMoves || otherMoves)) {
            pairs.push_back({&trigger, other, trigger.CreationOrder(), other->CreationOrder()});
        }
    }
}

// A listener may disable or destroy colliders: a pair whose side has left the world is passed
// over.
void TriggerTracker::Notify(const Pair& pair, bool entered) {
    Collider* trigger = pair.trigger.Get();
    Collider* other = pair.other.Get();
    if (trigger == nullptr || other == nullptr || !trigger->InWorld() || !other->InWorld()) {
        return;
    }
    NotifyObject(*trigger, *other, entered);
    // The listeners just called may have destroyed either collider, so the handles are asked again
    // before the pointers are used.
    if (pair.trigger.Get() != nullptr && pair.other.Get() != nullptr) {
        NotifyObject(*other, *trigger, entered);
    }
}

}  // namespace Platform
