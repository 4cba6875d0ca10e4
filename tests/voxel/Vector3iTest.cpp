/*
 * Pins down the integer vector's conversions, arithmetic, hashing and text form. Most tests run a
 * table of inputs and expected results, chosen at the points where a plausible different
 * implementation would give another answer, such as rounding ties, negative shifts and overflow.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "voxel/Vector3i.h"

namespace VoxelEngine {
namespace {

// Constructible but not convertible means that the conversion is explicit in both directions, so a
// rounding step cannot slip in unnoticed at a call.
static_assert(std::is_constructible_v<Vector3i, glm::vec3>);
static_assert(!std::is_convertible_v<glm::vec3, Vector3i>);
static_assert(std::is_constructible_v<glm::vec3, Vector3i>);
static_assert(!std::is_convertible_v<Vector3i, glm::vec3>);

// Compares the fields directly, so the constructor checks do not depend on operator==.
void ExpectVector(const Vector3i& v, int x, int y, int z) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

TEST(Vector3iTest, IntegerConstructors) {
    ExpectVector(Vector3i(), 0, 0, 0);
    ExpectVector(Vector3i(4, -5, 6), 4, -5, 6);
    ExpectVector(Vector3i(4, -5), 4, -5, 0);
}

TEST(Vector3iTest, FromFloatsRoundsToNearestWithHalvesToEven) {
    struct Case {
        glm::vec3 from;
        Vector3i expected;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 0.49999997 is the float just
    // below a half; adding 0.5 and taking the floor in float arithmetic would wrongly make it 1.
    // From 8388608 upwards floats have no fractional part, so -8388607.5 is among the largest ties
    // possible.
    const std::vector<Case> cases = {
        {{2.5f, 3.5f, -2.5f}, {2, 4, -2}},
        {{0.5f, 1.5f, -0.5f}, {0, 2, 0}},
        {{-1.5f, -3.5f, 4.5f}, {-2, -4, 4}},
        {{0.49999997f, 2.5000002f, -7.6f}, {0, 3, -8}},
        {{-0.50000006f, -0.49999997f, -0.0f}, {-1, 0, 0}},
        {{1000000.5f, 1000001.5f, -8388607.5f}, {1000000, 1000002, -8388608}},
        {{16777216.0f, -16777216.0f, 7.0f}, {16777216, -16777216, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << " " << c.from.y << " " << c.from.z);
        EXPECT_EQ(Vector3i(c.from), c.expected) << Vector3i(c.from).ToString();
    }
}

TEST(Vector3iTest, DistanceSquaredAgreesInAllThreeForms) {
    struct Case {
        Vector3i a, b;
        int expected;
    };
    // The first pair differs by 3, 4 and 0, so 9 + 16 + 0 = 25. Both argument orders are checked
    // because the differences are squared.
    const std::vector<Case> cases = {
        {{1, 2, 3}, {4, 6, 3}, 25},
        {{-2, -3, -4}, {2, 3, 4}, 16 + 36 + 64},
        {{7, -7, 0}, {7, -7, 0}, 0},
        {{0, 0, 0}, {-1000, 0, 1}, 1000001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " " + c.b.ToString());
        EXPECT_EQ(c.a.DistanceSquared(c.b), c.expected);
        EXPECT_EQ(c.b.DistanceSquared(c.a), c.expected);
        EXPECT_EQ(Vector3i::DistanceSquared(c.a, c.b), c.expected);
        EXPECT_EQ(Vector3i::DistanceSquared(c.a, c.b.x, c.b.y, c.b.z), c.expected);
    }
    // Also requires the static form to be usable in constant expressions.
    static_assert(Vector3i::DistanceSquared({1, 1, 1}, 0, 0, 0) == 3);
}

TEST(Vector3iTest, EqualityAndArithmeticAreComponentWise) {
    const Vector3i a(1, -2, 3);
    EXPECT_TRUE(a == Vector3i(1, -2, 3));
    EXPECT_TRUE(a.Equals(Vector3i(1, -2, 3)));
    // Each vector differs from a in one component, so a comparison that skipped that component
    // would fail.
    for (const Vector3i& other : {Vector3i(0, -2, 3), Vector3i(1, 2, 3), Vector3i(1, -2, -3)}) {
        SCOPED_TRACE(other.ToString());
        EXPECT_TRUE(a != other);
        EXPECT_FALSE(a == other);
        EXPECT_FALSE(a.Equals(other));
    }
    EXPECT_EQ(a + Vector3i(10, 20, 30), Vector3i(11, 18, 33));
    EXPECT_EQ(a - Vector3i(10, 20, 30), Vector3i(-9, -22, -27));
    EXPECT_EQ(static_cast<glm::vec3>(a), glm::vec3(1.0f, -2.0f, 3.0f));
}

TEST(Vector3iTest, HashCodeShiftsYLeftAndZRightArithmetically) {
    struct Case {
        Vector3i v;
        int expected;
    };
    // The expected values follow x ^ (y << 2) ^ (z >> 2). For {5, -3, -9} that is 5 ^ -12 ^ -3 =
    // 12. The right shift keeps the sign, so -5 >> 2 is -2, and bits shifted out on the left are
    // lost, so 0x40000001 gives 4.
    const std::vector<Case> cases = {
        {{0, 0, 0}, 0},   {{1, 2, 3}, 9},     {{-1, -1, -1}, -4},      {{5, -3, -9}, 12},
        {{0, 0, -5}, -2}, {{-7, 6, 13}, -30}, {{0, 0x40000001, 0}, 4}, {{0, INT_MIN, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.ToString());
        EXPECT_EQ(c.v.GetHashCode(), c.expected);
        // The hash is widened as an unsigned 32-bit value: -4 becomes 4294967292, without sign
        // extension to a 64-bit size_t.
        EXPECT_EQ(std::hash<Vector3i>{}(c.v), static_cast<std::uint32_t>(c.expected));
    }
}

TEST(Vector3iTest, WorksAsAnUnorderedSetKey) {
    std::unordered_set<Vector3i> set;
    for (int x = -3; x <= 3; ++x) {
        for (int y = -3; y <= 3; ++y) {
            // Some of these keys collide: {1, 0, -1} and {-2, 0, 2} both have hash code -2. The
            // set reaches 49 entries, 7 times 7, only if equality tells them apart.
            set.insert({x, y, -x});
        }
    }
    EXPECT_EQ(set.size(), 49u);
    EXPECT_TRUE(set.contains({-3, 2, 3}));
    EXPECT_FALSE(set.contains({-3, 2, -3}));
}

TEST(Vector3iTest, ToStringSeparatesComponentsWithSpaces) {
    EXPECT_EQ(Vector3i(1, -2, 30).ToString(), "Vector3i(1 -2 30)");
    EXPECT_EQ(Vector3i().ToString(), "Vector3i(0 0 0)");
}

}  // namespace
}  // namespace VoxelEngine
