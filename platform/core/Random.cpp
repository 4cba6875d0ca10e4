/*
 * Draws numbers from one shared Mersenne Twister engine behind a mutex; Float draws an integer
 * step and maps it to the range, so Int and Float both go through Draw.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

namespace Platform {

namespace {

struct Source {
    std::mutex mutex;
    std::mt19937 engine{std::random_device{}()};
};

Source& TheSource() {
    static Source source;
    return source;
}

template <class T>
T Draw(std::uniform_int_distribution<T> distribution) {
    Source& source = TheSource();
    std::lock_guard lock(source.mutex);
    return distribution(source.engine);
}

}  // namespace

void Random::SetSeed(std::uint32_t seed) {
    Source& source = TheSource();
    std::lock_guard lock(source.mutex);
    source.engine.seed(seed);
}

int Random::Int(int minInclusive, int maxInclusive) {
    // Ordered first, because the distribution requires low <= high.
    auto [low, high] = std::minmax(minInclusive, maxInclusive);
    return Draw(std::uniform_int_distribution<int>(low, high));
}

float Random::Float(float min, float max) {
    std::uint32_t step = Draw(std::uniform_int_distribution<std::uint32_t>(0, FloatSteps));
    return FloatFromStep(step, min, max);
}

float Random::FloatFromStep(std::uint32_t step, float min, float max) {
    auto [low, high] = std::minmax(min, max);
    // Step 2^23 of 2^24 gives t = 0.5, so the range 2..6 gives 4; steps past 2^24 are capped at t
    // = 1.
    float t = static_cast<float>(std::min(step, FloatSteps)) / static_cast<float>(FloatSteps);
    // std::lerp is exact at t = 0 and t = 1, which low + (high - low) * t is not.
    return std::lerp(low, high, t);
}

}  // namespace Platform
