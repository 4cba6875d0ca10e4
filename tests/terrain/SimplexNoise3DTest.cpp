/*
 * Holds the fast noise to the results of a slow reference, comparing float bits instead of using a
 * tolerance. SamplePoints supplies the shared inputs, and the reference gets its table from the
 * noise under test, so the conversion from seed to table has a test of its own. Further tests
 * cover batches against single calls, the limits of batch writes, and the octave, density and
 * height functions. Several tests also count non-zero or differing results, so that they cannot
 * pass on trivial data.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <glm/vec3.hpp>
#include <random>
#include <string>
#include <vector>

#include "terrain/ReferenceSimplexNoise.h"
#include "terrain/SimplexNoise3D.h"

namespace VoxelEngine {
namespace {

using Testing::ReferenceSimplexNoise;

// Covers an empty seed, seeds shorter and longer than the eight units that count, and multi-byte
// UTF-8.
const std::vector<std::string> Seeds = {"",
                                        "abc",
                                        "Tarrowind",
                                        "0123456789",
                                        "seed with spaces",
                                        "\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E"};

using Point = glm::vec3;

// Zero, integers, grid-cell edges, fractions, small and large coordinates of both signs.
std::vector<Point> SamplePoints() {
    // Starts with hand-picked cases, among them negative zero, tiny values on both sides of zero
    // and a value just below 1.
    std::vector<Point> points = {{0, 0, 0},        {-0.0f, 0, 0},     {1, 2, 3},
                                 {-1, -1, -1},     {-1, 0, 1},        {0.5f, 0.5f, 0.5f},
                                 {1e-7f, 0, 0},    {-1e-7f, 0, 0},    {100000, -250000, 3},
                                 {-4096, 16, 512}, {0.999999f, 0, 0}, {7.25f, -3.5f, 255.75f}};
    for (int x = -6; x <= 6; ++x) {
        for (int y = -3; y <= 3; ++y) {
            for (int z = -6; z <= 6; ++z) {
                points.push_back(
                    {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
                // Thirds, sevenths and fifths are mostly inexact as floats, unlike the whole
                // numbers pushed just before.
                points.push_back({x / 3.0f, y / 7.0f, z / 5.0f});
            }
        }
    }
    // Fractions of a cell: offsets tie, corner kernels vanish and gradient sums cancel exactly.
    for (const int d : {2, 6, 12}) {
        for (int x = -d; x <= d; ++x) {
            for (int y = -d; y <= d; ++y) {
                for (int z = -d; z <= d; ++z) {
                    // Runs from -1 to 1 on each axis in steps of 1/2, 1/6 and 1/12.
                    points.push_back({static_cast<float>(x) / d, static_cast<float>(y) / d,
                                      static_cast<float>(z) / d});
                }
            }
        }
    }
    // The fixed seed repeats the same points on each call, and tests rely on that when they call
    // SamplePoints more than once.
    std::mt19937 random(1234);
    const float ranges[] = {1.0f, 10.0f, 300.0f, 100000.0f};
    for (float range : ranges) {
        std::uniform_real_distribution<float> coordinate(-range, range);
        for (int n = 0; n < 5000; ++n) {
            // Braces evaluate their values from left to right, so x, y and z are drawn in a fixed
            // order.
            points.push_back({coordinate(random), coordinate(random), coordinate(random)});
        }
    }
    return points;
}

// Comparing the bits tells 0.0 from -0.0, which == treats as equal.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

TEST(SimplexNoise3DTest, SeedTableHoldsTheFirstEightUtf16CodeUnits) {
    struct Case {
        std::string seed;
        std::array<int, 8> table;
    };
    // Short seeds are padded with zeros and long ones cut after eight units. In the last row the
    // surrogate pair takes two places and the malformed byte becomes 0xFFFD, so 'z' lands at index
    // 5.
    const std::vector<Case> cases = {
        {"", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"abc", {97, 98, 99, 0, 0, 0, 0, 0}},
        {"abcdefgh", {97, 98, 99, 100, 101, 102, 103, 104}},
        {"abcdefghij", {97, 98, 99, 100, 101, 102, 103, 104}},
        // ä, €, then G clef as a surrogate pair, then a malformed byte.
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E\xFFz",
         {0xE4, 0x20AC, 0xD834, 0xDD1E, 0xFFFD, 'z', 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(SimplexNoise3D(c.seed).T(), c.table);
    }
}

TEST(SimplexNoise3DTest, OnlyTheFirstEightCharactersOfTheSeedCount) {
    const SimplexNoise3D ten("abcdefghij");
    const SimplexNoise3D eight("abcdefgh");
    // Differs from the others in its eighth character, the last one that counts.
    const SimplexNoise3D other("abcdefgX");
    bool anyDifferent = false;
    for (const Point& p : SamplePoints()) {
        ASSERT_EQ(Bits(ten.Noise(p.x, p.y, p.z)), Bits(eight.Noise(p.x, p.y, p.z)));
        anyDifferent |= ten.Noise(p.x, p.y, p.z) != other.Noise(p.x, p.y, p.z);
    }
    // Shows that the eighth character does reach the noise; a table that ignored it would pass the
    // comparison above.
    EXPECT_TRUE(anyDifferent);
}

TEST(SimplexNoise3DTest, FastFloorMapsZeroAndNegativeIntegersOneLower) {
    struct Case {
        float value;
        int expected;
    };
    // The rule is to truncate, then subtract 1 unless the value is above zero. So -1.5 becomes -1
    // and then -2, and -1.0 also gives -2, where a true floor would give -1.
    const Case cases[] = {{0.0f, -1},  {-0.0f, -1}, {0.5f, 0},   {1.0f, 1},  {2.75f, 2},
                          {-0.5f, -1}, {-1.0f, -2}, {-1.5f, -2}, {1e-7f, 0}, {-1e6f, -1000001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SimplexNoise3D::FastFloor(c.value), c.expected);
    }
}

TEST(SimplexNoise3DTest, NoiseMatchesTheReferenceBitForBit) {
    const std::vector<Point> points = SamplePoints();
    for (const std::string& seed : Seeds) {
        SCOPED_TRACE(seed);
        const SimplexNoise3D noise(seed);
        // Takes the table from the noise itself, so a failure here points to the noise formula and
        // not to the seed conversion. It is not const because evaluation changes its state.
        ReferenceSimplexNoise reference(noise.T());
        int nonZero = 0;
        for (const Point& p : points) {
            const float expected = reference.Noise(p.x, p.y, p.z);
            ASSERT_EQ(Bits(noise.Noise(p.x, p.y, p.z)), Bits(expected))
                << p.x << " " << p.y << " " << p.z;
            // Corners that are too far away contribute 0, so some zero results are expected.
            nonZero += expected != 0.0f;
        }
        // More than half of the points must give real noise, or equal bits would prove little.
        EXPECT_GT(nonZero, static_cast<int>(points.size()) / 2);
    }
}

// The reference values of points, one per point.
std::vector<float> ReferenceValues(const std::array<int, 8>& table,
                                   const std::vector<Point>& points) {
    // One object can serve the whole list, since each evaluation resets its corner state.
    ReferenceSimplexNoise reference(table);
    std::vector<float> values;
    values.reserve(points.size());
    for (const Point& p : points) {
        values.push_back(reference.Noise(p.x, p.y, p.z));
    }
    return values;
}

// A batch may take a different path for a value depending on its place in the batch, so each point
// is tried at shifted places.
TEST(SimplexNoise3DTest, NoiseBatchMatchesTheReferenceBitForBitInEveryLane) {
    const std::vector<Point> points = SamplePoints();
    for (const std::string& seed : Seeds) {
        SCOPED_TRACE(seed);
        const SimplexNoise3D noise(seed);
        const std::vector<float> expected = ReferenceValues(noise.T(), points);
        // Each start puts every point in another lane of its batch.
        for (std::size_t start = 0; start < 8; ++start) {
            SCOPED_TRACE(start);
            // Drops the first `start` points: point 10 is at index 10 for start 0 and at index 3
            // for start 7. The batch length changes as well, which varies the remainder at its
            // end.
            const std::span<const Point> batch = std::span(points).subspan(start);
            std::vector<float> out(batch.size());
            noise.Noise(batch, out);
            for (std::size_t n = 0; n < batch.size(); ++n) {
                // Index n of the batch is point start + n of the full list.
                ASSERT_EQ(Bits(out[n]), Bits(expected[start + n]))
                    << batch[n].x << " " << batch[n].y << " " << batch[n].z;
            }
        }
    }
}

TEST(SimplexNoise3DTest, NoiseBatchWritesExactlyItsLength) {
    const SimplexNoise3D noise("Tarrowind");
    const std::vector<Point> points = SamplePoints();
    const std::vector<float> expected = ReferenceValues(noise.T(), points);
    // Marks cells that the batch must leave alone.
    constexpr float Untouched = -7.0f;
    // Lengths on both sides of 8, 16 and 32 cover a lone remainder, full groups and full groups
    // with a remainder, besides the empty batch.
    for (const std::size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33}) {
        for (const std::size_t start : {0, 3, 500, 1001}) {
            SCOPED_TRACE(testing::Message() << "length " << length << " start " << start);
            // Leaves 8 marked floats in front of the output and 8 behind it, to catch writes past
            // either end.
            std::vector<float> out(length + 16, Untouched);
            noise.Noise(std::span(points).subspan(start, length),
                        std::span(out).subspan(8, length));
            for (std::size_t n = 0; n < out.size(); ++n) {
                const bool inside = n >= 8 && n < 8 + length;
                // The output begins at index 8, so n = 8 must hold the value of point `start`.
                ASSERT_EQ(Bits(out[n]), Bits(inside ? expected[start + n - 8] : Untouched)) << n;
            }
        }
    }
}

TEST(SimplexNoise3DTest, NoiseAtTheOriginUsesTheCellBelowIt) {
    for (const std::string& seed : Seeds) {
        SCOPED_TRACE(seed);
        const SimplexNoise3D noise(seed);
        ReferenceSimplexNoise reference(noise.T());
        // FastFloor turns 0 into -1, so the origin is evaluated from cell (-1, -1, -1). Naming
        // that cell outright keeps this check independent of how the reference finds it.
        EXPECT_EQ(Bits(noise.Noise(0, 0, 0)), Bits(reference.NoiseInCell(0, 0, 0, -1, -1, -1)));
    }
    EXPECT_EQ(SimplexNoise3D::FastFloor(0.0f), -1);
}

TEST(SimplexNoise3DTest, EmptySeedGivesTheZeroTableNoise) {
    const SimplexNoise3D empty("");
    ReferenceSimplexNoise zeroTable({0, 0, 0, 0, 0, 0, 0, 0});
    for (const Point& p : SamplePoints()) {
        ASSERT_EQ(Bits(empty.Noise(p.x, p.y, p.z)), Bits(zeroTable.Noise(p.x, p.y, p.z)));
    }
    // A table of zeros must still produce noise, and not a constant zero.
    EXPECT_NE(empty.Noise(0.3f, 0.2f, 0.1f), 0.0f);
}

TEST(SimplexNoise3DTest, CoherentNoiseDensityAndHeightMatchTheReference) {
    struct Octaves {
        int octaves, multiplier;
        float amplitude, lacunarity, persistence;
    };
    // The first two rows are the settings that GetDensity and Height use in the reference. The
    // last two have no octave to add up and must give 0.
    const Octaves settings[] = {{2, 25, 0.5f, 2.0f, 0.9f},
                                {1, 50, 0.5f, 2.0f, 0.9f},
                                {4, 7, 1.5f, 1.7f, 0.45f},
                                {0, 25, 0.5f, 2.0f, 0.9f},
                                {-3, 25, 0.5f, 2.0f, 0.9f}};
    const std::vector<Point> points = SamplePoints();
    for (const std::string& seed : {std::string("abc"), std::string("Tarrowind")}) {
        SCOPED_TRACE(seed);
        const SimplexNoise3D noise(seed);
        ReferenceSimplexNoise reference(noise.T());
        for (const Octaves& o : settings) {
            SCOPED_TRACE(o.octaves);
            // Takes each seventh point, which keeps the time down for five settings and two seeds.
            for (std::size_t n = 0; n < points.size(); n += 7) {
                const Point& p = points[n];
                ASSERT_EQ(Bits(noise.CoherentNoise(p.x, p.y, p.z, o.octaves, o.multiplier,
                                                   o.amplitude, o.lacunarity, o.persistence)),
                          Bits(reference.CoherentNoise(p.x, p.y, p.z, o.octaves, o.multiplier,
                                                       o.amplitude, o.lacunarity, o.persistence)));
            }
        }
        int caves = 0;
        for (int x = -20; x < 60; ++x) {
            for (int y = 0; y < 32; y += 3) {
                for (int z = -20; z < 60; z += 2) {
                    const int density = noise.GetDensity({x, y, z});
                    ASSERT_EQ(density, reference.GetDensity(x, y, z));
                    ASSERT_GE(density, 0);
                    ASSERT_LE(density, 255);
                    // Counts cells of density 0, the ones that become cave air in the column
                    // tests.
                    caves += density == 0;
                }
            }
        }
        // Makes sure that the sampled region contains caves at all, so that the lower end of the
        // clamp is exercised.
        EXPECT_GT(caves, 0);
        for (int x = -300; x < 300; x += 13) {
            for (int z = -300; z < 300; z += 11) {
                const float height = noise.Height(x, z);
                ASSERT_EQ(Bits(height), Bits(reference.Height(x, z)));
                // One octave with multiplier 50 and amplitude 0.5 comes down to half the noise at
                // the scaled point, with y at 0: x = -300 is looked up at -6.
                ASSERT_EQ(Bits(height), Bits(0.5f * noise.Noise(x / 50.0f, 0, z / 50.0f)));
            }
        }
    }
}

TEST(SimplexNoise3DTest, BatchesGiveTheValuesOfTheSingleCalls) {
    const SimplexNoise3D noise("Tarrowind");
    struct Case {
        int x, begin, z, count;
    };
    // `begin` is the first y for the densities and the first z for the heights. The rows include a
    // single value, negative starts and a count of 0.
    const Case cases[] = {
        {0, 0, 0, 32}, {17, 2, -5, 1}, {-40, -3, 33, 7}, {191, 5, 191, 26}, {3, 100, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.begin << " " << c.z << " " << c.count);
        // Density lies between 0 and 255, so an entry left at -1 shows up as a failure.
        std::vector<int> densities(c.count, -1);
        // Fills one vertical run with x and z fixed: entry n belongs to y = begin + n.
        noise.GetDensities(c.x, c.begin, c.z, densities);
        std::vector<float> heights(c.count, -9.0f);
        // Fills a run along z with x fixed: entry n belongs to z = begin + n.
        noise.Heights(c.x, c.begin, heights);
        for (int n = 0; n < c.count; ++n) {
            ASSERT_EQ(densities[n], noise.GetDensity({c.x, c.begin + n, c.z})) << n;
            ASSERT_EQ(Bits(heights[n]), Bits(noise.Height(c.x, c.begin + n))) << n;
        }
    }
}

TEST(SimplexNoise3DTest, CoherentNoiseWithoutOctavesIsZero) {
    const SimplexNoise3D noise("abc");
    EXPECT_EQ(noise.CoherentNoise(1.5f, 2.5f, 3.5f, 0, 25, 0.5f, 2.0f, 0.9f), 0.0f);
    // A negative count must act like 0: no octave is added and the sum stays at its start value.
    EXPECT_EQ(noise.CoherentNoise(1.5f, 2.5f, 3.5f, -1, 25, 0.5f, 2.0f, 0.9f), 0.0f);
}

}  // namespace
}  // namespace VoxelEngine
