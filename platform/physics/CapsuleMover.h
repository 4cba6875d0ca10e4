#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

#include "platform/core/Handle.h"
#include "platform/physics/CollisionFlags.h"

namespace Platform {

class Collider;
struct QueryHit;

// The sweeps of one character move: an upright capsule slid through the world from a position.
// The sweeps use the capsule grown by `skin`, so the mover stops `skin` away from surfaces and
// anything within that distance counts as touching.
class CapsuleMover {
public:
    struct Settings {
        double radius = 0.5;
        double height = 2;  // end to end
        double skin = 0.08;
        double slopeLimit = 45;  // degrees
        double stepOffset = 0.3;
    };

    struct Hit {
        Handle<Collider> collider;
        btVector3 point;
        btVector3 normal;
    };

    // `self` is the mover's own object: the sweeps pass through it, recovery moves it.
    CapsuleMover(btCollisionWorld& world, btCollisionObject& self, const Settings& settings);

    // Pushes `position` (the capsule's centre) out of the colliders it overlaps there.
    void Recover(btVector3& position);
    // Moves `position` by `motion` in three passes: up (by the step offset too when moving
    // sideways without rising), sideways, then down again. A step that lands on something
    // higher than the step offset above the capsule's bottom is undone. When the lifted move
    // falls short, it is tried again without the lift, and with the lift lowered under what
    // stopped the capsule's top; the move that got farthest stands.
    CollisionFlags Move(btVector3& position, const btVector3& motion);

    // The hits of the move in the order met, the first of each collider and surface direction.
    const std::vector<Hit>& Hits() const { return _hits; }

private:
    enum class Pass { Up, Side, Down };

    // One try at a move from the same start, its sideways pass lifted by `lift`.
    struct Attempt {
        btVector3 position;
        CollisionFlags flags = CollisionFlags::None;
        std::vector<Hit> hits;
        double progress = 0;  // sideways, along the motion
        // The highest lift under which the sideways pass passes what it met above the centre.
        double headroom = 0;
        bool valid = true;  // landed no higher than the step offset
    };

    Attempt Try(const btVector3& start, const btVector3& motion, double lift);
    static void Keep(Attempt& best, Attempt&& other);
    CollisionFlags Passes(btVector3& position, const btVector3& motion, double step);
    // Upwards, the slide stops at the first hit. Sideways, steep surfaces count as upright
    // walls, so that edges are not climbed. Downwards, it stops on what it can stand on and
    // slides off the rest.
    CollisionFlags Slide(btVector3& position, btVector3 motion, Pass pass);
    bool Standable(const btVector3& position, const QueryHit& hit, const btVector3& normal) const;
    void Record(const Hit& hit);
    CollisionFlags FlagOf(Pass pass, const btVector3& normal) const;

    btCollisionWorld& _world;
    btCollisionObject& _self;
    btCapsuleShape _sweepShape;
    double _bottom;  // of the grown capsule, below its centre
    double _walkableNormalY;
    double _stepOffset;
    double _highestContact = 0;  // of the last slide
    double _lowestOverhead = 0;  // above the centre, of the last sideways slide
    std::vector<Hit> _hits;
};

}  // namespace Platform
