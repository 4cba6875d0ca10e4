/*
 * Samples a keyframe curve and compares it with values worked out by hand: Hermite pieces between
 * the keys, a held value outside them, and zero without keys. One test fills the curve from JSON
 * through a field reader before sampling it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/anim/Curve.h"
#include "platform/core/AssetTable.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

struct Sample {
    float time;
    float expected;
};

void ExpectSamples(const Curve& curve, const std::vector<Sample>& samples) {
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.time);
        EXPECT_NEAR(curve.Evaluate(s.time), s.expected, 1e-5f);
    }
}

float Smoothstep(float s) {
    // With zero tangents, the Hermite form from 0 to 1 reduces to this polynomial; s = 0.25 gives
    // 0.0625 * 2.5 = 0.15625.
    return s * s * (3 - 2 * s);
}

TEST(CurveTest, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    struct Case {
        const char* name;
        Curve curve;
        std::vector<Sample> samples;
    };
    // A key is time, value, in tangent, out tangent. Tangents are slopes per unit of time: from
    // (2, 4) to (6, -4) the slope is -8 / 4 = -2, so tangents of -2 give a straight line. The 100
    // and -100 lie on the outer sides and must not count: at 0.5 the result is 4 * (0.125 - 0.25)
    // = -0.5.
    const std::vector<Case> cases = {
        {"no keys", Curve(), {{-1, 0}, {0, 0}, {5, 0}}},
        {"one key", Curve({{0.5f, 3, 7, -7}}), {{-10, 3}, {0.5f, 3}, {10, 3}}},
        {"line with tangent 1",
         Curve({{0, 0, 1, 1}, {1, 1, 1, 1}}),
         {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.9f, 0.9f}, {1, 1}, {2, 1}}},
        {"flat tangents give smoothstep",
         Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}),
         {{0.1f, Smoothstep(0.1f)}, {0.5f, 0.5f}, {0.75f, Smoothstep(0.75f)}}},
        {"tangents scale with the segment length",
         Curve({{2, 4, 0, -2}, {6, -4, -2, 0}}),
         {{2, 4}, {4, 0}, {3, 2}, {5, -2}, {6, -4}, {7, -4}}},
        {"out tangent of a, in tangent of b",
         Curve({{0, 0, 100, 0}, {1, 0, 4, -100}}),
         {{0.5f, -0.5f}, {0.25f, -0.1875f}}},
        {"three keys, unsorted",
         Curve({{1, 1, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}}),
         {{0.5f, 0.5f}, {1, 1}, {1.5f, 0.5f}, {1.25f, 1 - Smoothstep(0.25f)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSamples(c.curve, c.samples);
    }
}

TEST(CurveTest, StepsAreTheValuesAtEvenFractions) {
    const Curve curve({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // The six old entries must give way to three, taken at 0, 1/3 and 2/3; the end at 1 is left
    // out.
    std::vector<float> values{9, 9, 9, 9, 9, 9};
    curve.EvaluateSteps(3, values);
    ASSERT_EQ(values.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(values[i], curve.Evaluate(static_cast<float>(i) / 3.0f)) << i;
    }
}

TEST(CurveTest, ReadsItsKeysFromData) {
    const nlohmann::json data = nlohmann::json::parse(R"({"keys": [
        {"time": 1, "value": 2, "inTangent": 0.5, "outTangent": 0.25},
        {"time": 0, "value": 1}
    ]})");
    Curve curve;
    LogCapture log;
    JsonFieldReader reader(
        data, AssetTable(), [](std::string_view) { return nullptr; }, "curve");
    curve.VisitFields(reader);
    EXPECT_EQ(reader.Warnings(), 0);
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.Keys()[0].time, 0);
    EXPECT_EQ(curve.Keys()[0].value, 1);
    EXPECT_EQ(curve.Keys()[0].outTangent, 0);
    EXPECT_EQ(curve.Keys()[1].inTangent, 0.5f);
    EXPECT_EQ(curve.Keys()[1].outTangent, 0.25f);
    // Halfway from 1 to 2 is 1.5, and the in tangent adds -0.125 * 0.5, giving 1.4375; the omitted
    // tangents count as 0.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1 + 0.5f - 0.125f * 0.5f);
}

}  // namespace
}  // namespace Platform
