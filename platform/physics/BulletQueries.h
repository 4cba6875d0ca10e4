#pragma once

#include <btBulletCollisionCommon.h>

#include <optional>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

class MeshObjectGrid;

// What a cast may hit.
struct QueryFilter {
    LayerMask layers = AllLayers;
    QueryTriggers triggers = QueryTriggers::Ignore;
    const btCollisionObject* ignore = nullptr;
    // Colliders the cast starts inside (a hit at fraction 0) are passed over.
    bool skipStartOverlaps = true;
    // Convex casts: contacts the cast meets at a shallower angle (the cosine between its
    // direction and the surface normal) are passed over. Sweeps along a surface they almost touch
    // meet it at tiny angles that only Bullet's rounding makes.
    double minApproach = -1;
};

struct QueryHit {
    RaycastHit hit;
    double fraction = 1;  // of the way from the start to the end
};

// The nearest hit of a ray from `from` to `to`, front faces of meshes only: the mesh colliders
// through their grid, the other objects of the world from `others`, or from the broadphase when
// that is null.
std::optional<QueryHit> CastRay(const btCollisionWorld& world, const MeshObjectGrid& meshes,
                                const std::vector<btCollisionObject*>* others,
                                const btVector3& from, const btVector3& to,
                                const QueryFilter& filter);
// The nearest hit of `shape` (not turned) swept from `from` to `to`.
std::optional<QueryHit> CastConvex(const btCollisionWorld& world, const btConvexShape& shape,
                                   const btVector3& from, const btVector3& to,
                                   const QueryFilter& filter);

// The collider of a Bullet object; `child` picks a collider of a rigid body's compound.
class Collider;
Collider* ColliderOf(const btCollisionObject& object, int child);
// The collider of a part of an object that a contact reports.
Collider* ColliderOf(const btCollisionObjectWrapper& part);

}  // namespace Platform
