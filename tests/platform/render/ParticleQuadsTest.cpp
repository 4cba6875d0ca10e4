#include <gtest/gtest.h>

#include <string>

#include "platform/render/ParticleQuads.h"

namespace Platform {
namespace {

TEST(ParticleQuadsTest, SheetFramesRunLeftToRightThenDownFromTheTop) {
    struct Case {
        float startFrame;
        glm::vec4 rect;
    };
    // The debris sheet: 8 columns, 4 rows, start frames in 32nds.
    const Case cases[] = {
        {0.0f, {0.0f, 0.75f, 0.125f, 1.0f}},       {5.0f / 32, {0.625f, 0.75f, 0.75f, 1.0f}},
        {9.0f / 32, {0.125f, 0.5f, 0.25f, 0.75f}}, {31.0f / 32, {0.875f, 0.0f, 1.0f, 0.25f}},
        {1.0f, {0.875f, 0.0f, 1.0f, 0.25f}},   // past the end: the last frame
        {-0.5f, {0.0f, 0.75f, 0.125f, 1.0f}},  // before the start: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start frame " + std::to_string(c.startFrame));
        const glm::vec4 rect = SheetFrameRect({8, 4}, c.startFrame);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(rect[i], c.rect[i]) << i;
        }
    }
    EXPECT_EQ(SheetFrameRect({1, 1}, 0.7f), glm::vec4(0, 0, 1, 1)) << "a single frame";
}

}  // namespace
}  // namespace Platform
