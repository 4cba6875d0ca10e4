/*
 * Casts rays and swept convex shapes through the world and keeps the nearest hit that the filter
 * passes. A ray goes through the mesh grid first and then the other colliders, and one RayCallback
 * carries the nearest fraction along, so that each hit shortens the rest of the search. Mesh
 * triangles and boxes are intersected here, while Bullet's ray test answers for other shapes.
 * Sweeps are left to Bullet, and ConvexCallback then sharpens the normals it gets. Both callbacks
 * build their result with MakeHit, which finds the collider through ColliderOf.
 */
#include "platform/physics/BulletQueries.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GridSpan.h"
#include "platform/physics/MeshGridShape.h"
#include "platform/physics/MeshObjectGrid.h"

namespace Platform {

namespace {

// Objects without a contact response count as triggers. One whose user pointer is null is never
// hit, whatever the layers.
bool Passes(const btCollisionObject& object, const QueryFilter& filter) {
    if (&object == filter.ignore) {
        return false;
    }
    if (filter.triggers == QueryTriggers::Ignore && !object.hasContactResponse()) {
        return false;
    }
    const auto* owner = static_cast<const SceneObject*>(object.getUserPointer());
    return owner != nullptr && (filter.layers & LayerBit(owner->Layer())) != 0;
}

bool Passes(const btBroadphaseProxy& proxy, const QueryFilter& filter) {
    return Passes(*static_cast<const btCollisionObject*>(proxy.m_clientObject), filter);
}

// The fraction is of the whole segment: 0.25 of a length of 8 gives a distance of 2. The transform
// is set only when a collider was found.
QueryHit MakeHit(const btCollisionObject& object, int child, const btVector3& point,
                 const btVector3& normal, double fraction, double length) {
    QueryHit result;
    result.fraction = fraction;
    result.hit.point = ToGlm(point);
    result.hit.normal = ToGlm(normal.normalized());
    result.hit.distance = static_cast<float>(fraction * length);
    result.hit.collider = ColliderOf(object, child);
    if (result.hit.collider != nullptr) {
        result.hit.transform = &result.hit.collider->GetTransform();
    }
    return result;
}

// For a compound Bullet puts the child's index in m_triangleIndex, for a mesh the triangle's. -1
// means that no part was named.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info != nullptr ? info->m_triangleIndex : -1;
}

struct Leaf {
    const btCollisionShape* shape;
    btTransform transform;
};

// A triangle index may arrive here as `child`, so it is used only when the shape is a compound.
// The child's pose is relative to the object, hence the order of the product.
Leaf LeafOf(const btCollisionObject& object, int child) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->isCompound() && child >= 0) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        return {compound->getChildShape(child),
                object.getWorldTransform() * compound->getChildTransform(child)};
    }
    return {shape, object.getWorldTransform()};
}

struct BoxEntry {
    double fraction;
    btVector3 normal;
    btVector3 point;
};

// Where the ray enters the box, computed exactly: Bullet's box hits are approximate. None when
// the ray misses the box or starts inside it.
std::optional<BoxEntry> EnterBox(const btBoxShape& box, const btTransform& pose,
                                 const btVector3& from, const btVector3& to) {
    // In the box's own space the faces lie at plus and minus `half`, so each axis is a slab. With
    // half 1, a ray from x = -3 to x = 1 enters at (-1 + 3) / 4 = 0.5 and leaves at (1 + 3) / 4 =
    // 1.
    const btTransform toBox = pose.inverse();
    const btVector3 start = toBox * from;
    const btVector3 delta = toBox * to - start;
    const btVector3 half = box.getHalfExtentsWithMargin();
    double enter = -1;
    double exit = 2;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab misses when it starts outside it; otherwise the other axes
        // decide. Dividing by zero could give NaN for a start on a face.
        if (delta[i] == 0) {
            if (std::abs(start[i]) > half[i]) {
                return std::nullopt;
            }
            continue;
        }
        double near = (-half[i] - start[i]) / delta[i];
        double far = (half[i] - start[i]) / delta[i];
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enter) {
            enter = near;
            axis = i;
        }
        exit = std::min(exit, far);
    }
    // A negative `enter` means that the ray starts inside the box or past it. One beyond `exit`
    // means that it leaves one slab before it enters another.
    if (axis < 0 || enter < 0 || enter > exit || enter > 1) {
        return std::nullopt;
    }
    btVector3 local(0, 0, 0);
    local[axis] = delta[axis] > 0 ? -1 : 1;
    BoxEntry entry{enter, pose.getBasis() * local, btVector3()};
    entry.point.setInterpolate3(from, to, enter);
    // On a box that is not turned, the point lies on the face's plane exactly.
    const btVector3 face = pose * (local * half[axis]);
    for (int i = 0; i < 3; ++i) {
        // A box axis along a world axis gets a normal of exactly 1 or -1, and the point's
        // coordinate comes from the face, free of the interpolation's rounding. This covers
        // quarter turns too.
        if (std::abs(std::abs(entry.normal[i]) - 1) < 1e-12) {
            entry.normal = btVector3(0, 0, 0);
            entry.normal[i] = local[axis] * (pose.getBasis()[i][axis] > 0 ? 1 : -1);
            entry.point[i] = face[i];
        }
    }
    return entry;
}

struct MeshHit {
    double fraction;
    btVector3 normal;  // the triangle's, in the mesh's space
};

// Where the segment from `from` to `to` enters the triangle from its front, before `limit`: the
// arithmetic of Bullet's own triangle ray test, which in double precision puts hits on
// axis-aligned faces exactly on their planes.
std::optional<MeshHit> EnterTriangle(const btVector3& from, const btVector3& to,
                                     const btVector3 (&corner)[3], double limit) {
    // Left at its full length, twice the triangle's area, until a hit is certain. It scales both
    // distances below alike and cancels in the fraction: 3 before and -1 after gives 3 / 4.
    const btVector3 normal = (corner[1] - corner[0]).cross(corner[2] - corner[0]);
    const double plane = corner[0].dot(normal);
    const double before = normal.dot(from) - plane;
    const double after = normal.dot(to) - plane;
    if (before <= 0 || after >= 0) {
        return std::nullopt;  // a back face, or not crossed
    }
    const double fraction = before / (before - after);
    if (fraction >= limit) {
        return std::nullopt;
    }
    btVector3 point;
    point.setInterpolate3(from, to, fraction);
    // The edge products below grow with the square of the area, as this does, so the slack is
    // relative to the triangle's size. It keeps a ray through a shared edge from slipping between
    // two triangles.
    const double tolerance = normal.length2() * -0.0001;
    for (int k = 0; k < 3; ++k) {
        const btVector3 edge = (corner[k] - point).cross(corner[(k + 1) % 3] - point);
        if (edge.dot(normal) < tolerance) {
            return std::nullopt;
        }
    }
    return MeshHit{fraction, normal.normalized()};
}

// The nearest front face of a mesh collider along the segment (the mesh's space).
std::optional<MeshHit> CastMesh(const MeshGridShape& mesh, const btVector3& from,
                                const btVector3& to, double limit) {
    std::optional<MeshHit> nearest;
    // Returns the reach for the triangles still to come. EnterTriangle refuses anything at or
    // beyond `reach`, so a hit replaces `nearest` without another comparison.
    const auto visit = [&](int part, int triangle, double reach) {
        btVector3 corner[3];
        mesh.Corners(part, triangle, corner);
        if (const auto hit = EnterTriangle(from, to, corner, reach)) {
            nearest = hit;
            return hit->fraction;
        }
        return reach;
    };
    mesh.WalkRay(from, to, limit, visit);
    return nearest;
}

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : _from(from), _to(to), _filter(filter) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    // Mesh colliders are cast here, through their own grids, and passed over by Bullet. Bullet
    // declares the check const; the callback itself is not.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!Passes(object, _filter)) {
            return false;
        }
        if (!MeshGridShape::Is(*object.getCollisionShape())) {
            return true;
        }
        const_cast<RayCallback*>(this)->CastMeshObject(object);
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // Bullet goes on with the fraction returned, so a refused hit gives back the old one and
        // the search stays as long as it was.
        if (_filter.skipStartOverlaps && result.m_hitFraction <= 0) {
            return m_closestHitFraction;
        }
        const btCollisionObject& object = *result.m_collisionObject;
        const int child = ChildOf(result.m_localShapeInfo);
        const Leaf leaf = LeafOf(object, child);
        if (leaf.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // Bullet's hit only says that this box is worth testing; the fraction kept is
            // EnterBox's. That gives nothing for a start inside the box, so such a box is not hit
            // even when skipStartOverlaps is false.
            const auto entry =
                EnterBox(*static_cast<const btBoxShape*>(leaf.shape), leaf.transform, _from, _to);
            if (entry && entry->fraction < m_closestHitFraction) {
                Keep(object, child, entry->point, entry->normal, entry->fraction);
            }
            return m_closestHitFraction;
        }
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
        btVector3 point;
        point.setInterpolate3(_from, _to, result.m_hitFraction);
        Keep(object, child, point, normal, result.m_hitFraction);
        return m_closestHitFraction;
    }

    // The collider of a broadphase box the ray meets, as Bullet's own ray test does it.
    void Test(btBroadphaseProxy& proxy) {
        if (needsCollision(&proxy)) {
            auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), _from),
                                            btTransform(btQuaternion::getIdentity(), _to), object,
                                            object->getCollisionShape(),
                                            object->getWorldTransform(), *this);
        }
    }

    std::optional<QueryHit> hit;

private:
    void CastMeshObject(const btCollisionObject& object) {
        const btTransform& pose = object.getWorldTransform();
        // The pose turns and moves but does not scale, so a fraction found in the mesh's space
        // holds in the world's and compares with m_closestHitFraction directly.
        const btTransform toMesh = pose.inverse();
        const auto& mesh = *static_cast<const MeshGridShape*>(object.getCollisionShape());
        const auto hit = CastMesh(mesh, toMesh * _from, toMesh * _to, m_closestHitFraction);
        if (hit) {
            btVector3 point;
            point.setInterpolate3(_from, _to, hit->fraction);
            Keep(object, -1, point, pose.getBasis() * hit->normal, hit->fraction);
        }
    }

    void Keep(const btCollisionObject& object, int child, const btVector3& point,
              const btVector3& normal, double fraction) {
        // This must go down with each hit: WalkBoxes, CastRay and Bullet compare against it to
        // pass over what lies farther.
        m_closestHitFraction = fraction;
        m_collisionObject = &object;
        hit = MakeHit(object, child, point, normal, fraction, (_to - _from).length());
    }

    btVector3 _from;
    btVector3 _to;
    const QueryFilter& _filter;
};

// The colliders but mesh colliders of the broadphase's boxes that the segment meets, nearer boxes
// first; boxes it enters beyond the nearest hit so far are passed over. Bullet's own ray test
// visits every box along the whole segment.
void WalkBoxes(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
               RayCallback& callback) {
    const btVector3 inverse = Inverse(to - from);
    struct Entry {
        const btDbvtNode* node;
        double enter;  // past 1 when the segment misses the box
    };
    const auto enter = [&](const btDbvtNode* node) {
        return Entry{node, SegmentEnters(node->volume.Mins(), node->volume.Maxs(), from, inverse)};
    };
    // Kept between calls to reuse its memory. Nothing reached from callback.Test may start another
    // WalkBoxes, which would clear the entries still waiting here.
    static std::vector<Entry> stack;  // main thread only
    stack.clear();
    // The farther of two first, so that the nearer is taken next.
    const auto push = [&](Entry a, Entry b) {
        if (b.enter < a.enter) {
            std::swap(a, b);
        }
        for (const Entry& entry : {b, a}) {
            if (entry.enter <= callback.m_closestHitFraction) {
                stack.push_back(entry);
            }
        }
    };
    // Bullet keeps recently moved proxies in the first tree and settled ones in the second. An
    // empty tree has no root; its entry at 2 is not pushed, as the nearest fraction starts at 1
    // and only falls.
    const btDbvtNode* moving = broadphase.m_sets[0].m_root;
    const btDbvtNode* resting = broadphase.m_sets[1].m_root;
    push(moving ? enter(moving) : Entry{nullptr, 2}, resting ? enter(resting) : Entry{nullptr, 2});
    while (!stack.empty()) {
        const Entry entry = stack.back();
        stack.pop_back();
        // A nearer hit may have come since this was pushed: an entry at 0.6 is dropped once
        // something is hit at 0.4.
        if (entry.enter > callback.m_closestHitFraction) {
            continue;
        }
        if (entry.node->isleaf()) {
            auto& proxy = *static_cast<btBroadphaseProxy*>(entry.node->data);
            if (!MeshGridShape::Is(*static_cast<const btCollisionObject*>(proxy.m_clientObject)
                                        ->getCollisionShape())) {
                callback.Test(proxy);
            }
        } else {
            push(enter(entry.node->childs[0]), enter(entry.node->childs[1]));
        }
    }
}

btVector3 TriangleNormal(const MeshGridShape& mesh, int part, int triangle) {
    btVector3 corner[3];
    mesh.Corners(part, triangle, corner);
    return (corner[1] - corner[0]).cross(corner[2] - corner[0]).normalized();
}

// The face normal of the mesh triangle or box face a sweep met, when the swept normal is close
// to it: sweeps give normals a few hundredths off.
btVector3 ExactNormal(const btCollisionObject& object, const btCollisionWorld::LocalShapeInfo* info,
                      const btVector3& swept) {
    const Leaf leaf = LeafOf(object, ChildOf(info));
    btVector3 face = swept;
    if (MeshGridShape::Is(*leaf.shape) && info != nullptr) {
        const auto& mesh = *static_cast<const MeshGridShape*>(leaf.shape);
        face = leaf.transform.getBasis() *
               TriangleNormal(mesh, info->m_shapePart, info->m_triangleIndex);
    } else if (leaf.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        // A vector times the matrix applies the transpose, a rotation's inverse, so this turns the
        // normal into the box's space. The largest component picks the face: (0.02, 0.99, -0.01)
        // gives (0, 1, 0).
        const btVector3 local = swept * leaf.transform.getBasis();
        const int axis = local.absolute().maxAxis();
        btVector3 unit(0, 0, 0);
        unit[axis] = local[axis] > 0 ? 1 : -1;
        face = leaf.transform.getBasis() * unit;
    }
    if (face.dot(swept) < 0) {
        face = -face;
    }
    // 0.99 is the cosine of about 8 degrees. At an edge or corner the swept normal may lean
    // further from the face, and is then kept.
    return face.dot(swept) > 0.99 ? face : swept;
}

class ConvexCallback : public btCollisionWorld::ConvexResultCallback {
public:
    // Divides by the length, so `from` and `to` must differ; CastConvex returns early when they do
    // not. _length must stay declared before _direction, which is worked out from it.
    ConvexCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : _length((to - from).length()), _direction((to - from) / _length), _filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(*proxy, _filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        if (_filter.skipStartOverlaps && result.m_hitFraction <= 0) {
            return m_closestHitFraction;
        }
        const btCollisionObject& object = *result.m_hitCollisionObject;
        const btVector3 swept =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const btVector3 normal = ExactNormal(object, result.m_localShapeInfo, swept.normalized());
        // The cosine is 1 head on and 0 along the surface. With a minApproach of 0.01, a sweep
        // along x passes over a level floor but still stops at a wall across its way.
        if (-_direction.dot(normal) < _filter.minApproach) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        // Bullet's "local" hit point is in world space.
        hit = MakeHit(object, ChildOf(result.m_localShapeInfo), result.m_hitPointLocal, normal,
                      result.m_hitFraction, _length);
        return m_closestHitFraction;
    }

    std::optional<QueryHit> hit;

private:
    double _length;
    btVector3 _direction;
    const QueryFilter& _filter;
};

}  // namespace

std::optional<QueryHit> CastRay(const btCollisionWorld& world, const MeshObjectGrid& meshes,
                                const std::vector<btCollisionObject*>* others,
                                const btVector3& from, const btVector3& to,
                                const QueryFilter& filter) {
    RayCallback callback(from, to, filter);
    meshes.WalkRay(from, to, 1, [&](btCollisionObject& object, double) {
        callback.Test(*object.getBroadphaseHandle());
        return callback.m_closestHitFraction;
    });
    if (others == nullptr) {
        // The cast is unchecked: the world must have been built with a btDbvtBroadphase, as
        // BulletWorld is.
        WalkBoxes(static_cast<const btDbvtBroadphase&>(*world.getBroadphase()), from, to, callback);
        return callback.hit;
    }
    const btVector3 inverse = Inverse(to - from);
    // The list is taken in its own order, so this box test is what spares the objects beyond the
    // nearest hit.
    for (btCollisionObject* object : *others) {
        btBroadphaseProxy& proxy = *object->getBroadphaseHandle();
        if (SegmentEnters(proxy.m_aabbMin, proxy.m_aabbMax, from, inverse) <=
            callback.m_closestHitFraction) {
            callback.Test(proxy);
        }
    }
    return callback.hit;
}

std::optional<QueryHit> CastConvex(const btCollisionWorld& world, const btConvexShape& shape,
                                   const btVector3& from, const btVector3& to,
                                   const QueryFilter& filter) {
    if (from == to) {
        return std::nullopt;
    }
    ConvexCallback callback(from, to, filter);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    world.convexSweepTest(&shape, start, end, callback);
    return callback.hit;
}

// The shapes carry the collider in their user pointer. In a compound the child's counts, so a
// child of -1 or out of range gives null.
Collider* ColliderOf(const btCollisionObject& object, int child) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (child < 0 || child >= compound->getNumChildShapes()) {
            return nullptr;
        }
        shape = compound->getChildShape(child);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

// A part may have no user pointer of its own, such as a single triangle that Bullet takes from a
// mesh; the object's whole shape then names the collider.
Collider* ColliderOf(const btCollisionObjectWrapper& part) {
    if (void* collider = part.getCollisionShape()->getUserPointer()) {
        return static_cast<Collider*>(collider);
    }
    return static_cast<Collider*>(part.getCollisionObject()->getCollisionShape()->getUserPointer());
}

}  // namespace Platform
