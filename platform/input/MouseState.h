#pragma once

#include <glm/vec2.hpp>

namespace Platform {

// The mouse in the current frame, in screen pixels with y up from the bottom-left corner.
struct MouseState {
    glm::vec2 position{0.0f};
    glm::vec2 motion{0.0f};  // since the previous frame
    bool leftHeld = false;
    // The held left button acts as a finger: the touch controls see its drags.
    bool leftIsTouch = false;
};

}  // namespace Platform
