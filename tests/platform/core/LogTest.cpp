/*
 * Checks that nested LogCapture objects each keep only the lines logged while they are the
 * innermost.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace Platform {
namespace {

TEST(LogTest, CaptureRecordsLevelsAndRestoresPreviousSink) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("[Voxel] World Saved in: {} ms", 12);
        Log::Warning("[Settings] no file");
        Log::Error("boom");
        EXPECT_EQ(inner.Lines().size(), 3u);
        EXPECT_EQ(inner.Count(LogLevel::Info, "[Voxel] World Saved in: 12 ms"), 1);
        EXPECT_EQ(inner.Count(LogLevel::Warning), 1);
        EXPECT_EQ(inner.Count(LogLevel::Error, "boom"), 1);
    }
    Log::Info("after");
    // Had the inner capture passed its three lines on, there would be four here.
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_EQ(outer.Lines()[0].text, "after");
}

}  // namespace
}  // namespace Platform
