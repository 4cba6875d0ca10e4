#pragma once

#include <btBulletCollisionCommon.h>

#include <glm/vec3.hpp>
#include <memory>

namespace Platform {

class Mesh;

// A collider's Bullet shape and, for a triangle mesh, the mesh whose lists it reads (or, for a
// quad mesh, the quads' corners). Members are destroyed from the last: the shape before what it
// reads.
struct ColliderShape {
    std::shared_ptr<const Mesh> mesh;
    std::unique_ptr<glm::vec3[]> corners;
    std::unique_ptr<btCollisionShape> shape;
};

}  // namespace Platform
