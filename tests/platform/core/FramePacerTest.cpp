/*
 * Runs FramePacer on a fake clock, so pacing is checked exactly and without real waiting. Tests
 * advance the clock to stand for a frame's work; the pacer's sleep records its length and moves
 * the same clock on to the wake time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/core/FramePacer.h"

namespace Platform {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A clock that moves only when a frame works or the pacer sleeps, and the sleeps it saw.
struct FakeTiming {
    Clock::time_point now{};
    std::vector<Clock::duration> sleeps;

    FramePacer::Timing Timing() {
        // Both functions capture this, so the FakeTiming must outlive the pacer; the tests declare
        // it first.
        return {[this] { return now; },
                [this](Clock::time_point until) {
                    sleeps.push_back(until - now);
                    now = until;
                }};
    }
};

TEST(FramePacerTest, WithoutVsyncFramesArePacedToTheTargetRate) {
    EXPECT_EQ(FramePacer::RateFor(false, 144, 60), 60) << "no vsync";
    EXPECT_EQ(FramePacer::RateFor(false, 0, 60), 60);
    EXPECT_EQ(FramePacer::RateFor(true, 0, 60), 60) << "vsync on a display of unknown rate";
    EXPECT_EQ(FramePacer::RateFor(true, 144, 60), 144) << "the display's own rate";
}

TEST(FramePacerTest, EachFrameEndsOneTargetPeriodAfterTheLast) {
    FakeTiming timing;
    FramePacer pacer(timing.Timing());
    pacer.SetFrameRate(50);  // 20 ms a frame
    const Clock::time_point start = timing.now;
    for (int frame = 0; frame < 5; ++frame) {
        timing.now += 3ms;  // the frame's work
        pacer.EndFrame();
    }
    // The first frame ends at 3 ms without a sleep. Each of the other four works 3 ms and sleeps
    // 17, which makes 83 ms in all.
    EXPECT_EQ(timing.now - start, 3ms + 4 * 20ms);
    ASSERT_EQ(timing.sleeps.size(), 4u) << "the first frame only starts the schedule";
    for (const Clock::duration sleep : timing.sleeps) {
        EXPECT_EQ(sleep, 17ms);
    }
}

TEST(FramePacerTest, ALateFrameIsNotMadeUpByHurryingTheNextOnes) {
    FakeTiming timing;
    FramePacer pacer(timing.Timing());
    pacer.SetFrameRate(50);
    pacer.EndFrame();
    timing.now += 45ms;  // a slow frame
    // The frame was due 20 ms after the first but ends at 45, so there is no sleep and the
    // schedule starts anew from 45. The next end is due at 65; after 5 ms of work, 15 remain.
    pacer.EndFrame();
    EXPECT_TRUE(timing.sleeps.empty());
    timing.now += 5ms;
    pacer.EndFrame();
    ASSERT_EQ(timing.sleeps.size(), 1u);
    EXPECT_EQ(timing.sleeps[0], 15ms) << "a whole period after the slow frame";
}

TEST(FramePacerTest, UnpacedWithoutAFrameRate) {
    for (const int rate : {-1, 0}) {
        SCOPED_TRACE(rate);
        FakeTiming timing;
        FramePacer pacer(timing.Timing());
        pacer.SetFrameRate(rate);
        for (int frame = 0; frame < 3; ++frame) {
            timing.now += 1ms;
            pacer.EndFrame();
        }
        EXPECT_TRUE(timing.sleeps.empty());
    }
    FakeTiming timing;
    FramePacer never(timing.Timing());
    never.EndFrame();
    never.EndFrame();
    EXPECT_TRUE(timing.sleeps.empty()) << "no rate set";
}

}  // namespace
}  // namespace Platform
