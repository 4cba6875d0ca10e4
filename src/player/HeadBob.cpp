/*
 * Turns distance moved into a camera position: Setup fixes the centre and the step length, then
 * each DoHeadBob call advances the cycle and samples two sines.
 */
#include "player/HeadBob.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace VoxelEngine {

void HeadBob::Setup(const glm::vec3& cameraPosition, float stepInterval) {
    _origin = cameraPosition;
    // Zero would break the division in DoHeadBob and a negative length would run the cycle
    // backwards, so both become 1.
    _stepInterval = stepInterval > 0.0f ? stepInterval : 1.0f;
    _cycle = 0.0f;
}

glm::vec3 HeadBob::DoHeadBob(float speed, float deltaTime) {
    // Speed 5 for 0.1 s with an interval of 5 adds 0.1. At cycle 0.25 the offset is about 0.035 in
    // x and 0.06 in y. Wrapping at 2 causes no jump, since both sines repeat there.
    _cycle = std::fmod(_cycle + speed * deltaTime / _stepInterval, 2.0f);
    const float phase = _cycle * glm::pi<float>();
    return _origin + glm::vec3(std::sin(phase) * HorizontalRange,
                               std::sin(2.0f * phase) * VerticalRange, 0.0f);
}

}  // namespace VoxelEngine
