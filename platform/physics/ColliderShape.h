#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>

#include "platform/physics/MeshBvh.h"

namespace Platform {

class Mesh;

// A collider's Bullet shape and what it reads from: for a triangle mesh, the mesh's lists and the
// tree over them. Members are destroyed from the last: the shape before what it reads.
struct ColliderShape {
    std::shared_ptr<const Mesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<MeshBvh> tree;
    std::unique_ptr<btCollisionShape> shape;
};

}  // namespace Platform
