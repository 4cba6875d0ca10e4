#pragma once

#include <glm/vec3.hpp>

namespace Platform {

class Collider;
class CharacterController;

// One collision of a character mover's move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    // Unit surface normal at the point, facing the mover.
    glm::vec3 normal{0.0f};
    // Unit direction of the whole move and its length.
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0;
};

}  // namespace Platform
