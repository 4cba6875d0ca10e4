/*
 * Implements the conversion from a float vector and the text form.
 */
#include "voxel/Vector3i.h"

#include <fmt/format.h>

#include <cmath>

namespace VoxelEngine {

namespace {

// 2.5 has the even floor 2 and stays 2; 3.5 has the odd floor 3 and becomes 4; -1.5 has floor -2
// and stays -2.
int RoundHalfToEven(float value) {
    float below = std::floor(value);
    float fraction = value - below;
    int result = static_cast<int>(below);
    if (fraction > 0.5f || (fraction == 0.5f && result % 2 != 0)) {
        ++result;
    }
    return result;
}

}  // namespace

Vector3i::Vector3i(const glm::vec3& v)
    : x(RoundHalfToEven(v.x)), y(RoundHalfToEven(v.y)), z(RoundHalfToEven(v.z)) {}

std::string Vector3i::ToString() const {
    return fmt::format("Vector3i({} {} {})", x, y, z);
}

}  // namespace VoxelEngine
