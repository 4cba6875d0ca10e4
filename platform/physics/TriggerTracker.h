#pragma once

#include <vector>

#include "platform/core/Handle.h"

class btCollisionWorld;

namespace Platform {

class Collider;

// Which colliders overlap which triggers, step to step; tells the trigger listeners of both
// objects about every pair that began or ended.
class TriggerTracker {
public:
    // `colliders`: the colliders on their own in the world, triggers among them.
    void Update(btCollisionWorld& world, const std::vector<Collider*>& colliders);

private:
    struct Pair {
        Handle<Collider> trigger;
        Handle<Collider> other;
        std::uint64_t triggerOrder = 0;
        std::uint64_t otherOrder = 0;

        friend bool operator<(const Pair& a, const Pair& b) {
            return a.triggerOrder != b.triggerOrder ? a.triggerOrder < b.triggerOrder
                                                    : a.otherOrder < b.otherOrder;
        }
        friend bool operator==(const Pair& a, const Pair& b) {
            return a.triggerOrder == b.triggerOrder && a.otherOrder == b.otherOrder;
        }
    };

    static void Overlaps(btCollisionWorld& world, Collider& trigger, std::vector<Pair>& pairs);
    static void Notify(const Pair& pair, bool entered);

    std::vector<Pair> _inside;  // sorted
};

}  // namespace Platform
