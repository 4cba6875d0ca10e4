/*
 * Checks the random draws: repeatable sequences, inclusive bounds, bounds in reverse order and
 * extreme ranges. The generator is shared by the static functions, so each test that draws sets a
 * seed first and does not depend on the tests run before it. The exact mapping from a step number
 * to a float is checked separately through FloatFromStep, which needs no seed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"

namespace Platform {
namespace {

// Interleaves the three kinds of draw, 150 values in all. Integers up to 1000 are exact as floats,
// so the cast hides no difference.
std::vector<float> MixedDraws() {
    std::vector<float> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(static_cast<float>(Random::Int(0, 1000)));
        draws.push_back(Random::Float(-5.0f, 5.0f));
        draws.push_back(Random::Float01());
    }
    return draws;
}

TEST(RandomTest, SameSeedRepeatsTheSequence) {
    Random::SetSeed(1234);
    std::vector<float> first = MixedDraws();
    Random::SetSeed(1234);
    EXPECT_EQ(MixedDraws(), first);
    Random::SetSeed(1235);
    EXPECT_NE(MixedDraws(), first);
}

TEST(RandomTest, IntCoversTheInclusiveRangeAndNothingElse) {
    Random::SetSeed(7);
    std::set<int> seen;
    // With four possible values, 2000 draws make a missing one practically impossible, and the
    // fixed seed gives the same result on every run.
    for (int i = 0; i < 2000; ++i) {
        int value = Random::Int(8, 11);
        ASSERT_GE(value, 8);
        ASSERT_LE(value, 11);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{8, 9, 10, 11}));
}

TEST(RandomTest, IntBoundsInEitherOrderGiveTheSameDraws) {
    std::vector<int> ordered, reversed;
    Random::SetSeed(99);
    for (int i = 0; i < 100; ++i) {
        ordered.push_back(Random::Int(-3, 20));
    }
    Random::SetSeed(99);
    for (int i = 0; i < 100; ++i) {
        reversed.push_back(Random::Int(20, -3));
    }
    EXPECT_EQ(reversed, ordered);
}

TEST(RandomTest, DegenerateAndExtremeRanges) {
    Random::SetSeed(3);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Random::Int(5, 5), 5);
        ASSERT_EQ(Random::Float(2.5f, 2.5f), 2.5f);
    }
    std::set<int> signs;
    for (int i = 0; i < 100; ++i) {
        // The width of this range does not fit in an int, so draws of both signs show that it was
        // not cut short by overflow.
        signs.insert(Random::Int(INT_MIN, INT_MAX) < 0 ? -1 : 1);
    }
    EXPECT_EQ(signs.size(), 2u);
}

TEST(RandomTest, FloatFromStepHitsBothEndsExactly) {
    struct Case {
        float min, max;
    };
    const std::vector<Case> cases = {
        {0.0f, 1.0f},   {0.1f, 0.3f}, {-0.3f, 0.9f},   {-2.1f, 3.3f},
        {-3.7f, 12.1f}, {5.0f, 2.0f}, {-1e30f, 1e30f}, {1.0f, std::nextafter(1.0f, 2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        float low = std::fmin(c.min, c.max);
        float high = std::fmax(c.min, c.max);
        EXPECT_EQ(Random::FloatFromStep(0, c.min, c.max), low);
        EXPECT_EQ(Random::FloatFromStep(Random::FloatSteps, c.min, c.max), high);
        // A step past the last one is held at the upper bound.
        EXPECT_EQ(Random::FloatFromStep(Random::FloatSteps + 5, c.min, c.max), high);
        float previous = low;
        // Samples the steps at even distances: rounding must never make a value fall below the one
        // before or pass the upper bound.
        for (std::uint32_t step = 1; step <= Random::FloatSteps; step += Random::FloatSteps / 64) {
            float value = Random::FloatFromStep(step, c.min, c.max);
            ASSERT_GE(value, previous) << "step " << step;
            ASSERT_LE(value, high) << "step " << step;
            previous = value;
        }
    }
    EXPECT_EQ(Random::FloatFromStep(Random::FloatSteps / 2, 0.0f, 1.0f), 0.5f);
    // 0x1p-24 is the gap between floats just below 1, so the last step but one gives the largest
    // float under 1.
    EXPECT_EQ(Random::FloatFromStep(Random::FloatSteps - 1, 0.0f, 1.0f), 1.0f - 0x1p-24f);
}

TEST(RandomTest, FloatDrawsStayInRangeAndReachBothEndsOfATinyRange) {
    Random::SetSeed(42);
    const float low = 1.0f;
    // No float lies between the two bounds, so every draw has to be one of them.
    const float high = std::nextafter(1.0f, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(Random::Float(low, high));
    }
    EXPECT_EQ(seen, (std::set<float>{low, high}));

    for (int i = 0; i < 2000; ++i) {
        float value = Random::Float(-2.0f, 3.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 3.0f);
        float unit = Random::Float01();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        float reversed = Random::Float(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
}

}  // namespace
}  // namespace Platform
