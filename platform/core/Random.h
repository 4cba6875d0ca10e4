#pragma once

#include <cstdint>

namespace Platform {

// The process-wide random source behind every random choice of the game. Seeded from
// std::random_device at start-up; tests fix the sequence with SetSeed. Safe to call from any
// thread, but only draws from a single thread repeat in order.
//
// Bounds may come in either order: a range with min > max is the same range as (max, min).
class Random {
public:
    // Float draws an integer step in 0..FloatSteps and maps it onto the range, so that both ends
    // come out exactly; 2^24 steps keep each step exact in a float.
    static constexpr std::uint32_t FloatSteps = 1u << 24;

    static void SetSeed(std::uint32_t seed);

    // Uniform in minInclusive..maxInclusive.
    static int Int(int minInclusive, int maxInclusive);
    // Uniform in min..max, both ends included.
    static float Float(float min, float max);
    static float Float01() { return Float(0.0f, 1.0f); }

    // The mapping Float uses: step 0 gives min, FloatSteps (or more) gives max, exactly.
    static float FloatFromStep(std::uint32_t step, float min, float max);
};

}  // namespace Platform
