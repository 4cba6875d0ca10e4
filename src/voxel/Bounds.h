#pragma once

#include <glm/vec3.hpp>

namespace VoxelEngine {

// An axis-aligned box in block units.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size

    static Bounds FromCenterAndSize(const glm::vec3& center, const glm::vec3& size) {
        return {center, size * 0.5f};
    }

    glm::vec3 Size() const { return extents * 2.0f; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }

    bool operator==(const Bounds&) const = default;
};

}  // namespace VoxelEngine
