/*
 * Moves an upright capsule through the collision world by sweeping its shape. Move makes up to
 * three attempts, with the full step lift, with none, and with a lift lowered to fit under what
 * the head met, and keeps the one that gets farthest. Each Try runs Passes, which slides the
 * capsule up, sideways and down in that order. Slide leaves its hits, highest contact and lowest
 * overhead point in members that Try reads straight afterwards, so attempts must not overlap.
 * Recover pushes the capsule out of overlaps and is not part of Move.
 */
#include "platform/physics/CapsuleMover.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/physics/BulletQueries.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"

namespace Platform {

namespace {

constexpr int MaxSlides = 4;
constexpr int MaxRecoverySteps = 4;
constexpr double Tiny = 1e-7;
// Sweeps pass over surfaces they meet at less than about half a degree: sliding along a wall or
// the floor would otherwise stop at the seams between its triangles.
constexpr double MinApproach = 0.01;
// How far below the down pass's end the ground still counts as touched; the mover settles on it.
constexpr double GroundProbe = 0.01;
// How far below what it met at head height a lowered lift keeps the capsule's top.
constexpr double HeadClearance = 1e-3;

// The deepest overlap of the mover with anything solid, and which way pushes it out.
class DeepestContact : public btCollisionWorld::ContactResultCallback {
public:
    explicit DeepestContact(const btCollisionObject& self) : _self(self) {}

    // Replaces Bullet's group and mask test: whatever has contact response takes part, except the
    // mover itself.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &_self && object->hasContactResponse();
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int, const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports an overlap as a negative distance; with depth starting at 0, contacts
        // that are merely near are ignored.
        if (point.getDistance() < depth) {
            depth = point.getDistance();
            // The normal points from the second object to the first.
            push = first->getCollisionObject() == &_self ? point.m_normalWorldOnB
                                                         : -point.m_normalWorldOnB;
        }
        return 0;
    }

    double depth = 0;
    btVector3 push{0, 0, 0};

private:
    const btCollisionObject& _self;
};

// The horizontal part of a normal at unit length, or zero for a nearly level surface. Tiny is
// compared with a squared length, so the cut-off is a horizontal part of about 0.0003.
btVector3 Upright(const btVector3& normal) {
    const btVector3 flat(normal.x(), 0, normal.z());
    return flat.length2() > Tiny ? flat.normalized() : btVector3(0, 0, 0);
}

}  // namespace

// The sweep shape is the capsule grown by the skin: radius 0.5, height 2 and skin 0.05 give a
// sweep radius of 0.55, a straight part of 1 and a _bottom (centre to lowest point) of 1.05.
CapsuleMover::CapsuleMover(btCollisionWorld& world, btCollisionObject& self,
                           const Settings& settings)
    : _world(world),
      _self(self),
      _sweepShape(settings.radius + settings.skin,
                  std::max(settings.height - 2 * settings.radius, 0.0)),
      _bottom(std::max(settings.height / 2, settings.radius) + settings.skin),
      _walkableNormalY(std::cos(glm::radians(settings.slopeLimit))),
      _stepOffset(settings.stepOffset) {}

CollisionFlags CapsuleMover::Move(btVector3& position, const btVector3& motion) {
    const btVector3 flat(motion.x(), 0, motion.z());
    const bool stepping = flat.length2() > 0 && motion.y() <= 0 && _stepOffset > 0;
    Attempt best = Try(position, motion, stepping ? _stepOffset : 0);
    if (stepping && (!best.valid || best.progress < flat.length() - Tiny)) {
        // The lift can raise the head into a lintel that the unlifted move passes under, and a
        // threshold below the lintel needs a lift that just clears it.
        const double underHead = best.headroom;
        // Keep may replace `best`, so its headroom is read beforehand. An attempt without lift is
        // always valid, which makes `best` valid from here on.
        Keep(best, Try(position, motion, 0));
        if (underHead > 0 && underHead < _stepOffset) {
            Keep(best, Try(position, motion, underHead));
        }
    }
    position = best.position;
    _hits = std::move(best.hits);
    return best.flags;
}

CapsuleMover::Attempt CapsuleMover::Try(const btVector3& start, const btVector3& motion,
                                        double lift) {
    _hits.clear();
    Attempt attempt;
    attempt.position = start;
    attempt.flags = Passes(attempt.position, motion, lift);
    // Slide resets _highestContact, so this sees the down pass alone. With the feet starting at 0
    // and a step offset of 0.3, touching a ledge at 0.45 rejects the lifted attempt; touching
    // nothing keeps it valid.
    attempt.valid = lift == 0 || _highestContact - (start.y() - _bottom) <= _stepOffset;
    const btVector3 flat(motion.x(), 0, motion.z());
    if (flat.length2() > 0) {
        attempt.progress = (attempt.position - start).dot(flat) / flat.length();
    }
    attempt.headroom = _lowestOverhead - (start.y() + _bottom) - HeadClearance;
    attempt.hits = std::move(_hits);
    return attempt;
}

// Takes `other` when it got farther, or when `best` landed too high.
void CapsuleMover::Keep(Attempt& best, Attempt&& other) {
    if (other.valid && (!best.valid || other.progress > best.progress + Tiny)) {
        best = std::move(other);
    }
}

CollisionFlags CapsuleMover::Passes(btVector3& position, const btVector3& motion, double step) {
    CollisionFlags flags = CollisionFlags::None;
    const double before = position.y();
    const CollisionFlags up =
        Slide(position, btVector3(0, std::max(motion.y(), 0.0) + step, 0), Pass::Up);
    if (motion.y() > 0) {
        flags |= up;
    }
    const double climbed = position.y() - before;
    flags |= Slide(position, btVector3(motion.x(), 0, motion.z()), Pass::Side);
    // Undoes the height really gained, not the lift asked for: a lift of 0.3 stopped at 0.2 with
    // motion.y -0.1 goes down 0.3. Without a step the climb is the motion itself and stays.
    const double down = std::min(motion.y(), 0.0) - (step > 0 ? climbed : 0.0);
    return flags | Slide(position, btVector3(0, down, 0), Pass::Down);
}

CollisionFlags CapsuleMover::Slide(btVector3& position, btVector3 motion, Pass pass) {
    CollisionFlags flags = CollisionFlags::None;
    const btVector3 intended = motion;
    btVector3 firstPlane(0, 0, 0);
    _highestContact = -BT_LARGE_FLOAT;
    if (pass == Pass::Side) {
        _lowestOverhead = BT_LARGE_FLOAT;
    }
    for (int i = 0; i < MaxSlides; ++i) {
        const double length = motion.length();
        // A pass without distance ends before any cast, so the empty down pass of a jump does not
        // probe for ground.
        if (length < Tiny) {
            break;
        }
        const btVector3 direction = motion / length;
        const double probe = pass == Pass::Down && i == 0 ? GroundProbe : 0.0;
        const QueryFilter filter{AllLayers, QueryTriggers::Ignore, &_self, false, MinApproach};
        const std::optional<QueryHit> hit = CastConvex(
            _world, _sweepShape, position, position + direction * (length + probe), filter);
        if (!hit) {
            position += motion;
            break;
        }
        btVector3 normal = ToBullet(hit->hit.normal);
        flags |= FlagOf(pass, normal);
        Record({hit->hit.collider, ToBullet(hit->hit.point), normal});
        _highestContact = std::max(_highestContact, static_cast<double>(hit->hit.point.y));
        if (pass == Pass::Side && hit->hit.point.y > position.y()) {
            _lowestOverhead = std::min(_lowestOverhead, static_cast<double>(hit->hit.point.y));
        }
        // A surface too steep to walk acts as a vertical wall, so sideways motion cannot climb it.
        // With a 45 degree limit, the normal (-0.87, 0.5, 0) becomes (-1, 0, 0).
        if (pass == Pass::Side && normal.y() < _walkableNormalY && Upright(normal).length2() > 0) {
            normal = Upright(normal);
        }
        const double travel = hit->fraction * (length + probe);
        position += direction * travel;
        if (pass == Pass::Up || (pass == Pass::Down && Standable(position, *hit, normal))) {
            break;
        }
        btVector3 rest = direction * std::max(length - travel, 0.0);
        // Removes only the part heading into the surface: (0.3, 0, 0.4) against a wall of normal
        // (-1, 0, 0) leaves (0, 0, 0.4).
        rest -= normal * std::min(0.0, rest.dot(normal));
        if (i > 0 && firstPlane.dot(normal) < 0.99) {
            // Into a corner: only along the crease of the two planes.
            const btVector3 crease = firstPlane.cross(normal);
            rest = crease.length2() > Tiny ? crease * (rest.dot(crease) / crease.length2())
                                           : btVector3(0, 0, 0);
        }
        // Stops once the slide would turn back against the requested direction, which could make
        // the capsule bounce between walls.
        if (pass == Pass::Side && rest.dot(intended) <= 0) {
            break;
        }
        // Holds the previous hit's plane, as it is replaced on each pass through the loop.
        firstPlane = normal;
        motion = rest;
    }
    return flags;
}

void CapsuleMover::Recover(btVector3& position) {
    // One push can cause another overlap, so the deepest is solved first and the place tested
    // again, up to the step limit.
    for (int i = 0; i < MaxRecoverySteps; ++i) {
        _self.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        DeepestContact contact(_self);
        _world.contactTest(&_self, contact);
        if (contact.depth > -Tiny) {
            break;
        }
        position += contact.push * -contact.depth;
    }
}

// Walkable, or an edge low enough on the capsule's round bottom to step onto.
bool CapsuleMover::Standable(const btVector3& position, const QueryHit& hit,
                             const btVector3& normal) const {
    // Height of the contact above the capsule's lowest point at its new position.
    const double height = hit.hit.point.y - (position.y() - _bottom);
    return normal.y() >= _walkableNormalY || (normal.y() > 0 && height <= _stepOffset);
}

void CapsuleMover::Record(const Hit& hit) {
    // Keeps the first hit of each collider within an attempt.
    const bool known = std::any_of(_hits.begin(), _hits.end(), [&](const Hit& other) {
        return other.collider == hit.collider;
    });
    if (!known && hit.collider) {
        _hits.push_back(hit);
    }
}

CollisionFlags CapsuleMover::FlagOf(Pass pass, const btVector3& normal) const {
    switch (pass) {
        case Pass::Up:
            return CollisionFlags::Above;
        case Pass::Side:
            return normal.y() >= _walkableNormalY ? CollisionFlags::Below : CollisionFlags::Sides;
        case Pass::Down:
            // Any upward-facing surface gives Below, even one too steep for Standable.
            return normal.y() > 0 ? CollisionFlags::Below : CollisionFlags::Sides;
    }
    return CollisionFlags::None;
}

}  // namespace Platform
