/*
 * Plays one finger, frame by frame, on a full-screen touch area and compares the events it fires
 * with an expected log. Each step feeds the touch list and the UI pointer with the same position,
 * and only the Hold helpers advance engine time, so a press or release takes none. The tests pin
 * down the thresholds: a long press is detected at 0.25 seconds, holds from 1 second on and fails
 * when the finger drifts too far first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Touches.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"
#include "player/Hitbox.h"
#include "player/VoxelInputEvents.h"

namespace VoxelEngine::Events {
namespace {

using State = VoxelInputEvents::LongPressState;

// A sixteenth of a second: frame times add up exactly.
constexpr float Frame = 0.0625f;
constexpr float ScreenWidth = 960.0f;

std::string Name(State state) {
    switch (state) {
        case State::Begin:
            return "Begin";
        case State::Hold:
            return "Hold";
        case State::Detected:
            return "Detected";
        case State::Failed:
            return "Failed";
        case State::End:
            return "End";
    }
    // Reached only by a value outside the enumerators. Leaving out a default lets compilers warn
    // when a new state is not handled above.
    return "?";
}

// A full-screen touch area on a 960 × 540 screen, tracking started, with every event it fires
// written to a log; one finger driven frame by frame.
class GestureTest : public ::testing::Test {
protected:
    GestureTest() {
        auto& canvas = Platform::Ui::UiTree::AddCanvas(engine, "Canvas");
        auto& area =
            Platform::Ui::UiTree::AddRect(engine, "TouchArea", canvas, {0, 0}, {ScreenWidth, 540});
        area.Object().AddComponent<Hitbox>();
        events = &area.Object().AddComponent<VoxelInputEvents>();
        // The axis names and the screen size are set before tracking starts, and one frame has run
        // by then.
        events->horizontalAxisName = "Mouse X";
        events->verticalAxisName = "Mouse Y";
        ui.SetScreenSize({ScreenWidth, 540});
        ui.Update();
        engine.RunFrame(Frame);
        events->StartTouchEventTracking();

        // The listeners join after tracking has started but before the first touch, so the log
        // misses nothing.
        events->OnTap.Add([this](glm::vec2 at) { Write("Tap", at); });
        events->OnLongPress.Add([this](State state, glm::vec2 at) { Write(Name(state), at); });
        // Progress is only counted, so that the expected logs stay short.
        events->OnLongPressProgress.Add([this](float) { ++progressEvents; });
    }

    void Write(const std::string& what, const glm::vec2& at) {
        // Writes only x, cut to a whole number; a change in y alone does not show in the log.
        log.push_back(what + " " + std::to_string(static_cast<int>(at.x)));
    }
    void Down(const glm::vec2& at) {
        touches.BeginFrame();
        touches.Begin(0, at);
        Pointer(at, true);
    }
    // One frame with the finger at the position.
    void HoldAt(const glm::vec2& at) {
        touches.BeginFrame();
        touches.Move(0, at);
        Pointer(at, true);
        engine.RunFrame(Frame);
    }
    void HoldFrames(int frames, const glm::vec2& at) {
        for (int i = 0; i < frames; ++i) {
            HoldAt(at);
        }
    }
    void Up(const glm::vec2& at) {
        touches.BeginFrame();
        touches.End(0, at);
        Pointer(at, false);
        // The pointer is taken away after its release has been handled, and the second update lets
        // the UI notice that it is gone.
        ui.Pointers().Remove(0);
        ui.Update();
    }
    void Pointer(const glm::vec2& at, bool pressed) {
        ui.Pointers().Set(0, at, pressed);
        ui.Update();
    }
    // Counts the lines that start with the prefix. No event name begins with another, so the bare
    // name is enough.
    int Count(const std::string& prefix) const {
        int count = 0;
        for (const std::string& line : log) {
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    Platform::Engine engine;
    Platform::Touches touches;
    Platform::Ui::UiSystem ui{engine};
    VoxelInputEvents* events = nullptr;
    std::vector<std::string> log;
    int progressEvents = 0;
};

TEST_F(GestureTest, AQuickTouchThatDriftsALittleIsATapAtItsStart) {
    Down({100, 100});
    HoldFrames(2, {124, 100});
    HoldAt({148, 100});  // 5 % of the width, 0.19 seconds after the press
    Up({148, 100});
    // The drift is 48 of 960 pixels, or 5 %. The tap reports where the finger went down, while the
    // failed long press and the end report where it was lifted.
    EXPECT_EQ(log, (std::vector<std::string>{"Begin 100", "Tap 100", "Failed 148", "End 148"}));
}

TEST_F(GestureTest, ATouchHeldHalfASecondIsDetectedButNeverHolds) {
    Down({100, 100});
    HoldFrames(3, {100, 100});
    EXPECT_EQ(Count("Detected"), 0);
    HoldAt({100, 100});  // 0.25 seconds
    EXPECT_EQ(Count("Detected"), 1);
    HoldFrames(4, {100, 100});
    Up({100, 100});
    // Eight frames are 0.5 seconds: past detection, short of the 1 second for holding. Once
    // detected, the release brings neither a tap nor a failure.
    EXPECT_EQ(log, (std::vector<std::string>{"Begin 100", "Detected 100", "End 100"}));
}

TEST_F(GestureTest, ATouchHeldPastTheDelayHoldsEveryFrameEvenWhenItMovesAway) {
    Down({100, 100});
    // Fifteen frames are 0.9375 seconds; the sixteenth reaches 1 second exactly and brings the
    // first Hold.
    HoldFrames(15, {100, 100});
    EXPECT_EQ(Count("Hold"), 0);
    HoldFrames(8, {100, 100});  // from 1 second on
    EXPECT_EQ(Count("Hold"), 8);
    // The finger jumps by 500 pixels, over half the width, but drift no longer matters after
    // detection.
    HoldFrames(4, {600, 300});
    EXPECT_EQ(Count("Hold"), 12);
    Up({600, 300});
    EXPECT_EQ(Count("Detected"), 1);
    EXPECT_EQ(Count("Failed"), 0);
    EXPECT_EQ(Count("Tap"), 0);
    EXPECT_EQ(log.back(), "End 600");
}

TEST_F(GestureTest, AFingerThatDriftsFirstOnlyTurnsTheView) {
    Down({100, 100});
    HoldAt({292, 100});  // 20 % of the width in the first frame
    const int progressBeforeDrift = progressEvents;
    HoldAt({302, 104});
    // 960 pixels wide against the reference 1920: one pixel is two units.
    EXPECT_FLOAT_EQ(engine.Input().GetAxis("Mouse X"), 20.0f);
    EXPECT_FLOAT_EQ(engine.Input().GetAxis("Mouse Y"), 8.0f);
    // The finger rests for 1.5 seconds, beyond both delays, yet the failed press is not detected
    // again. The axis is zero because it carries the movement of a frame, not the position.
    HoldFrames(24, {302, 104});
    EXPECT_EQ(engine.Input().GetAxis("Mouse X"), 0.0f);
    Up({302, 104});
    EXPECT_EQ(log, (std::vector<std::string>{"Begin 100", "Failed 292", "End 302"}));
    EXPECT_EQ(progressEvents, progressBeforeDrift);
}

TEST_F(GestureTest, ASecondFingerIsIgnoredAndItsReleaseEndsTheTracking) {
    Down({100, 100});
    touches.Begin(1, {500, 500});
    ui.Pointers().Set(1, {500, 500}, true);
    ui.Update();
    HoldAt({100, 100});
    ui.Pointers().Set(1, {500, 500}, false);
    ui.Update();
    EXPECT_EQ(events->State(), VoxelInputEvents::DetectionState::None);
    // The tracking stops silently: the first finger is still down, but neither Failed nor End is
    // reported.
    EXPECT_EQ(log, (std::vector<std::string>{"Begin 100"}));
}

}  // namespace
}  // namespace VoxelEngine::Events
