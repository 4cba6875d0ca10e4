/*
 * Checks a keyboard that derives held, down and up for each key from a frame count it shares with
 * its owner. Tests call Press and Release between frames, as events would arrive, and NextFrame
 * then advances the count and takes the three readings within that one frame. The last test covers
 * Current, a process-wide pointer that follows the lifetimes of the keyboards.
 */
#include <gtest/gtest.h>

#include "platform/input/Keyboard.h"

namespace Platform {
namespace {

// Reads one key the way a frame update does: advances the frame count, then asks.
class KeyboardTest : public testing::Test {
protected:
    struct Reading {
        bool held;
        bool down;
        bool up;
        // Lets one EXPECT_EQ compare all three answers of a frame.
        friend bool operator==(const Reading&, const Reading&) = default;
    };

    Reading NextFrame(KeyCode key) {
        ++_time.frameCount;
        return {_keyboard.GetKey(key), _keyboard.GetKeyDown(key), _keyboard.GetKeyUp(key)};
    }

    GameTime _time;
    Keyboard _keyboard{_time};
};

TEST_F(KeyboardTest, DownInTheFrameAfterThePressHeldUntilUpInTheFrameAfterTheRelease) {
    _keyboard.Press(KeyCode::P);
    EXPECT_EQ(NextFrame(KeyCode::P), (Reading{true, true, false}));
    EXPECT_EQ(NextFrame(KeyCode::P), (Reading{true, false, false}));
    // A second press without a release, as key repeat produces, must not start a new down edge.
    _keyboard.Press(KeyCode::P);
    EXPECT_EQ(NextFrame(KeyCode::P), (Reading{true, false, false}))
        << "a held key is not down again";
    _keyboard.Release(KeyCode::P);
    EXPECT_EQ(NextFrame(KeyCode::P), (Reading{false, false, true}));
    EXPECT_EQ(NextFrame(KeyCode::P), (Reading{false, false, false}));
}

TEST_F(KeyboardTest, APressAndReleaseBetweenTwoFramesReportsBoth) {
    _keyboard.Press(KeyCode::Space);
    // The key is already up when the frame reads it, yet both edges are kept. Code that looked
    // only at the held state would miss such a quick tap.
    _keyboard.Release(KeyCode::Space);
    EXPECT_EQ(NextFrame(KeyCode::Space), (Reading{false, true, true}));
}

TEST_F(KeyboardTest, KeysAreApart) {
    _keyboard.Press(KeyCode::LeftShift);
    EXPECT_EQ(NextFrame(KeyCode::RightShift), (Reading{false, false, false}));
    EXPECT_TRUE(_keyboard.GetKey(KeyCode::LeftShift));
}

TEST(KeyboardCurrentTest, TheNewestKeyboardIsCurrentUntilItGoes) {
    GameTime time;
    // Holds only while no other keyboard is alive in the process.
    EXPECT_EQ(Keyboard::Current(), nullptr);
    {
        Keyboard first(time);
        {
            Keyboard second(time);
            EXPECT_EQ(Keyboard::Current(), &second);
        }
        // Destroying the newer keyboard hands the role back to the older one instead of clearing
        // it.
        EXPECT_EQ(Keyboard::Current(), &first);
    }
    EXPECT_EQ(Keyboard::Current(), nullptr);
}

}  // namespace
}  // namespace Platform
