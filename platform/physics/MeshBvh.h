#pragma once

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Platform {

// The quantized tree over a triangle mesh that btBvhTriangleMeshShape walks, built from the
// triangles sorted along a Morton curve of their centres, each node split where the codes of its
// triangles first differ. Bullet's own build unquantizes every box at every level of the tree: in
// double precision that is six divisions a box and most of the time of building a chunk's
// collider. The tree it gives is walked by Bullet's own code as usual. Main thread only.
class MeshBvh : public btOptimizedBvh {
public:
    // `mesh`: float vertices and 32-bit indices, at least one triangle; `low` and `high` contain
    // every scaled vertex.
    void Build(const btStridingMeshInterface& mesh, const btVector3& low, const btVector3& high);

    // Calls visit(part, triangle, limit) for the triangles whose boxes the segment from `from` to
    // `to` (the tree's space) meets before `limit`, a fraction of it; visit gives the new limit.
    // The walk works in the quantized space of the boxes, without Bullet's divisions.
    template <class Visit>
    void WalkRay(const btVector3& from, const btVector3& to, double limit, Visit visit) const;

    struct Leaf {
        float low[3];
        float high[3];
        int id;  // part and triangle, as Bullet packs them
        std::uint32_t code;
    };

private:
    static void Gather(const btStridingMeshInterface& mesh, const btVector3& low,
                       const btVector3& high);
    static void SortByCode();
    int BuildNode(int first, int last);
};

template <class Visit>
void MeshBvh::WalkRay(const btVector3& from, const btVector3& to, double limit, Visit visit) const {
    const btVector3 start = (from - m_bvhAabbMin) * m_bvhQuantization;
    const btVector3 delta = (to - from) * m_bvhQuantization;
    double inverse[3];
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = delta[axis] != 0 ? 1 / delta[axis] : 1e300;
    }
    const btQuantizedBvhNode* nodes = &m_quantizedContiguousNodes[0];
    // Where the segment enters the node's box, or a value past every limit.
    const auto enter = [&](const btQuantizedBvhNode& node) {
        double near = 0;
        double far = 1;
        for (int axis = 0; axis < 3; ++axis) {
            double low = (node.m_quantizedAabbMin[axis] - start[axis]) * inverse[axis];
            double high = (node.m_quantizedAabbMax[axis] - start[axis]) * inverse[axis];
            if (low > high) {
                std::swap(low, high);
            }
            near = std::max(near, low);
            far = std::min(far, high);
        }
        return near <= far ? near : 2.0;
    };
    // Nearer child first, so that a hit cuts off what lies behind it.
    struct Entry {
        int index;
        double enter;
    };
    Entry stack[64];
    int top = 0;
    stack[top++] = {0, enter(nodes[0])};
    while (top > 0) {
        const Entry entry = stack[--top];
        if (entry.enter > limit) {
            continue;
        }
        const btQuantizedBvhNode& node = nodes[entry.index];
        if (node.isLeafNode()) {
            limit = visit(node.getPartId(), node.getTriangleIndex(), limit);
            continue;
        }
        const int left = entry.index + 1;
        const int right = left + (nodes[left].isLeafNode() ? 1 : nodes[left].getEscapeIndex());
        Entry near{left, enter(nodes[left])};
        Entry far{right, enter(nodes[right])};
        if (far.enter < near.enter) {
            std::swap(near, far);
        }
        stack[top++] = far;
        stack[top++] = near;
    }
}

}  // namespace Platform
