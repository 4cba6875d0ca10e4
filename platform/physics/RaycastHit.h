#pragma once

#include <glm/vec3.hpp>

namespace Platform {

class Collider;
class Transform;

// What a ray or sphere cast hit. The pointers are valid until the collider is destroyed.
struct RaycastHit {
    // On the collider's surface; a hit on an axis-aligned face lies exactly on its plane.
    glm::vec3 point{0.0f};
    // Unit surface normal, facing the caster.
    glm::vec3 normal{0.0f};
    // From the origin to the point (a ray) or to where the sphere's centre stopped.
    float distance = 0;
    Collider* collider = nullptr;
    // The transform of the collider's rigid body, or else of the collider.
    Transform* transform = nullptr;
};

}  // namespace Platform
