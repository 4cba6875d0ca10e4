/*
 * Checks the store of named axes and buttons that input sources write and frame updates read. Held
 * states and axis values change at once, while a press or release shows as an edge only in the
 * frame after it, measured against a frame count that the tests advance by hand. A name has to be
 * registered before use: a second registration throws, and an unknown name reads as zero and is
 * reported once.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/VirtualInput.h"

namespace Platform {
namespace {

class VirtualInputTest : public ::testing::Test {
protected:
    VirtualInputTest() { _time.frameCount = 1; }

    void NextFrame() { ++_time.frameCount; }

    // Declared before the input, which is constructed from it and reads the count that NextFrame
    // advances.
    GameTime _time;
    VirtualInput _input{_time};
};

TEST_F(VirtualInputTest, ButtonReportsDownAndUpOnlyInTheFrameAfter) {
    // Per frame: actions first ('P' press, 'R' release), as the input phase runs them,
    // then what a frame update reads.
    struct Frame {
        // Run from left to right, so "PRP" presses, releases and presses again within one frame;
        // an empty string does nothing.
        std::string actions;
        bool held, down, up;
    };
    struct Case {
        std::string name;
        std::vector<Frame> frames;
    };
    // The hardest row is "RP" in the frame after a press. In frame 2 down is still true for the
    // press of frame 1, although a new press has just been made, and frame 3 reports both the
    // release and the second press. Remembering only the latest press frame would lose the first
    // edge. A press while already held starts no new edge, but a release without a press does
    // report up.
    const std::vector<Case> cases = {
        {"press and keep holding",
         {{"P", true, false, false}, {"", true, true, false}, {"", true, false, false}}},
        {"press and release in the same frame",
         {{"PR", false, false, false}, {"", false, true, true}, {"", false, false, false}}},
        {"held for several frames, then released",
         {{"P", true, false, false},
          {"", true, true, false},
          {"", true, false, false},
          {"", true, false, false},
          {"R", false, false, false},
          {"", false, false, true},
          {"", false, false, false}}},
        {"pressed again while held",
         {{"P", true, false, false},
          {"", true, true, false},
          {"P", true, false, false},
          {"", true, false, false}}},
        {"pressed twice in one frame",
         {{"PP", true, false, false}, {"", true, true, false}, {"", true, false, false}}},
        {"released without a press",
         {{"R", false, false, false}, {"", false, false, true}, {"", false, false, false}}},
        {"released and pressed again in the frame after the press",
         {{"P", true, false, false},
          {"RP", true, true, false},
          {"", true, true, true},
          {"", true, false, false}}},
        {"pressed, released and pressed in one frame",
         {{"PRP", true, false, false}, {"", true, true, true}, {"", true, false, false}}},
        {"press, release, press in consecutive frames",
         {{"P", true, false, false},
          {"R", false, true, false},
          {"P", true, false, true},
          {"", true, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one input, so the count starts again at 1. Registering the button anew
        // drops the edges of the previous case, which would otherwise match the repeated frame
        // numbers. In the first case there is nothing to unregister yet, which has to be harmless.
        _time.frameCount = 1;
        _input.UnregisterButton("Jump");
        _input.RegisterButton("Jump");
        for (const Frame& frame : c.frames) {
            SCOPED_TRACE("frame " + std::to_string(_time.frameCount));
            for (char action : frame.actions) {
                if (action == 'P') {
                    _input.PressButton("Jump");
                } else {
                    _input.ReleaseButton("Jump");
                }
            }
            // Read after the frame's own actions, so held already includes them, while down and up
            // still describe the frame before.
            EXPECT_EQ(_input.GetButton("Jump"), frame.held);
            EXPECT_EQ(_input.GetButtonDown("Jump"), frame.down);
            EXPECT_EQ(_input.GetButtonUp("Jump"), frame.up);
            NextFrame();
        }
    }
}

TEST_F(VirtualInputTest, ButtonsAreIndependentOfEachOther) {
    _input.RegisterButton("FlyUp");
    _input.RegisterButton("FlyDown");
    _input.PressButton("FlyUp");
    // Moves to the frame in which the press of FlyUp shows as an edge; FlyDown must show none in
    // that same frame.
    NextFrame();
    EXPECT_TRUE(_input.GetButtonDown("FlyUp"));
    EXPECT_FALSE(_input.GetButton("FlyDown"));
    EXPECT_FALSE(_input.GetButtonDown("FlyDown"));
}

TEST_F(VirtualInputTest, AxisValueIsVisibleAtOnceAndKeptUntilWritten) {
    _input.RegisterAxis("Horizontal");
    EXPECT_EQ(_input.GetAxis("Horizontal"), 0.0f);
    _input.SetAxis("Horizontal", -0.25f);
    EXPECT_EQ(_input.GetAxis("Horizontal"), -0.25f);
    NextFrame();
    NextFrame();
    EXPECT_EQ(_input.GetAxis("Horizontal"), -0.25f);
    // Axis values are not limited to the range from -1 to 1: 20 comes back unchanged.
    _input.SetAxis("Horizontal", 20.0f);
    EXPECT_EQ(_input.GetAxis("Horizontal"), 20.0f);
    _input.SetAxisZero("Horizontal");
    EXPECT_EQ(_input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(VirtualInputTest, NamesAreFoundFromViewsThatAreNotNullTerminated) {
    _input.RegisterAxis("Mouse X");
    const std::string text = "Mouse XY";
    // Covers the seven characters "Mouse X", but the next one in memory is "Y". A lookup that
    // treated the data as a C string would search for "Mouse XY", which is not registered.
    const std::string_view name = std::string_view(text).substr(0, 7);
    _input.SetAxis(name, 3.0f);
    EXPECT_EQ(_input.GetAxis("Mouse X"), 3.0f);
    EXPECT_TRUE(_input.AxisExists(name));
    EXPECT_FALSE(_input.AxisExists(text));
}

TEST_F(VirtualInputTest, DoubleRegistrationThrowsWithTheName) {
    struct Case {
        std::string name;
        // A member function pointer lets the same test body register an axis in one case and a
        // button in the other.
        void (VirtualInput::*registerName)(std::string_view);
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Horizontal", &VirtualInput::RegisterAxis,
         "virtual axis \"Horizontal\" is already registered"},
        {"Jump", &VirtualInput::RegisterButton, "virtual button \"Jump\" is already registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (_input.*c.registerName)(c.name);
        // Written as try and catch because the message text is compared as well; the failure line
        // reports a second registration that went through.
        try {
            (_input.*c.registerName)(c.name);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST_F(VirtualInputTest, AxesAndButtonsHaveSeparateNames) {
    // Axes and buttons are looked up apart, so the same name may exist in both, and removing the
    // axis leaves the button registered.
    _input.RegisterAxis("Jump");
    EXPECT_NO_THROW(_input.RegisterButton("Jump"));
    _input.SetAxis("Jump", 1.0f);
    EXPECT_FALSE(_input.GetButton("Jump"));
    _input.UnregisterAxis("Jump");
    EXPECT_TRUE(_input.ButtonExists("Jump"));
}

TEST_F(VirtualInputTest, RegisteringAgainAfterUnregisterStartsFresh) {
    _input.RegisterAxis("Vertical");
    _input.RegisterButton("Jump");
    _input.SetAxis("Vertical", 1.0f);
    // This press belongs to the current frame, so its down edge would be due in the next one.
    _input.PressButton("Jump");

    _input.UnregisterAxis("Vertical");
    _input.UnregisterButton("Jump");
    EXPECT_FALSE(_input.AxisExists("Vertical"));
    EXPECT_FALSE(_input.ButtonExists("Jump"));
    _input.RegisterAxis("Vertical");
    _input.RegisterButton("Jump");

    // Moves to the frame in which the old press would have shown as down. The button registered
    // anew must neither be held nor report that edge.
    NextFrame();
    EXPECT_EQ(_input.GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(_input.GetButton("Jump"));
    EXPECT_FALSE(_input.GetButtonDown("Jump"));
}

TEST_F(VirtualInputTest, UnknownNamesReadAsZeroIgnoreWritesAndWarnOncePerName) {
    LogCapture log;
    // Removing a name that was not registered must not throw, so an owner can clean up without
    // checking first.
    EXPECT_NO_THROW(_input.UnregisterAxis("Horizontal"));
    EXPECT_NO_THROW(_input.UnregisterButton("Jump"));

    // The ignored write and the two reads below concern the same name and produce one warning
    // together, not one for each call.
    _input.SetAxis("Horizontal", 1.0f);
    EXPECT_EQ(_input.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(_input.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(_input.AxisExists("Horizontal"));

    // Five calls use the missing button, two writes and three reads, and they too share a single
    // warning.
    _input.PressButton("Jump");
    NextFrame();
    _input.ReleaseButton("Jump");
    EXPECT_FALSE(_input.GetButton("Jump"));
    EXPECT_FALSE(_input.GetButtonDown("Jump"));
    EXPECT_FALSE(_input.GetButtonUp("Jump"));
    EXPECT_FALSE(_input.ButtonExists("Jump"));

    // A second unknown axis gets its own warning, so the input remembers which names it has
    // reported and does not fall silent after the first.
    EXPECT_EQ(_input.GetAxis("Mouse X"), 0.0f);

    EXPECT_EQ(log.Count(LogLevel::Warning, "virtual axis \"Horizontal\" is not registered"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "virtual button \"Jump\" is not registered"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "virtual axis \"Mouse X\" is not registered"), 1);
    // Two axis names and one button name make three lines, so nothing else was logged.
    EXPECT_EQ(log.Lines().size(), 3u);

    // An ignored write left nothing behind that would clash with the owner's registration.
    EXPECT_NO_THROW(_input.RegisterAxis("Horizontal"));
    EXPECT_EQ(_input.GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace Platform
