#pragma once

#include <glm/vec2.hpp>

namespace Platform {
class SceneObject;
}

namespace Platform::Ui {

// What a pointer handler learns of the pointer. Positions are screen pixels, y up.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // since the last event of this pointer
    glm::vec2 pressPosition{0.0f};
    SceneObject* pressTarget = nullptr;  // the graphic's object the press landed on
    glm::vec2 scrollDelta{0.0f};         // wheel steps, positive up and right
};

}  // namespace Platform::Ui
