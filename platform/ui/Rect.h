#pragma once

#include <glm/vec2.hpp>

namespace Platform::Ui {

// An axis-aligned rectangle; y grows upward, as on the canvas.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included.
    bool Contains(const glm::vec2& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Platform::Ui
