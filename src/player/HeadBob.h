#pragma once

#include <glm/vec3.hpp>

namespace VoxelEngine {

// The walking sway of the camera: a figure of eight around its starting local position, one
// side-to-side swing per two steps, as fast as the body moves.
class HeadBob {
public:
    static constexpr float HorizontalRange = 0.05f;
    static constexpr float VerticalRange = 0.06f;

    void Setup(const glm::vec3& cameraPosition, float stepInterval);
    // The camera's local position after moving at `speed` for `deltaTime`.
    glm::vec3 DoHeadBob(float speed, float deltaTime);

private:
    glm::vec3 _origin{0.0f};
    float _stepInterval = 1.0f;
    float _cycle = 0.0f;  // steps walked, modulo two
};

}  // namespace VoxelEngine
