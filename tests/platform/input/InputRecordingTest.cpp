/*
 * Checks the text format of input recordings in both directions, the messages for malformed files,
 * and the conversion between InputEvent and SDL events. EveryKind supplies the sample events for
 * both the text and the SDL round trips. Text and Read wrap the writer and the reader around
 * strings, so most tests need no file on disk.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "SdlEvents.h"
#include "platform/input/InputEventText.h"
#include "platform/input/InputRecording.h"
#include "platform/input/SdlInputEvent.h"

namespace Platform {
namespace {

using Change = WindowChangeEvent::Change;
using Phase = FingerEvent::Phase;
using Entry = InputRecording::Entry;

// One event of every kind the game reads, with floats that only read back exactly when they
// are written in full.
std::vector<InputEvent> EveryKind() {
    // Several values sit at an edge: the sticks at both ends of the signed 16-bit range, a
    // negative mouse position, and 9007199254740993, which is 2^53 + 1 and would change if it
    // passed through a double.
    return {
        QuitEvent{},
        WindowChangeEvent{Change::Close},
        WindowChangeEvent{Change::Minimized},
        WindowChangeEvent{Change::Restored},
        WindowChangeEvent{Change::FocusLost},
        WindowChangeEvent{Change::FocusGained},
        WindowChangeEvent{Change::SizeChanged, {800, 450}},
        KeyEvent{KeyCode::W, true},
        KeyEvent{KeyCode::LeftShift, false},
        KeyEvent{KeyCode::Alpha7, true},
        KeyEvent{KeyCode::Return, true},
        KeyEvent{KeyCode::GamepadA, true},
        KeyEvent{KeyCode::GamepadRight, false},
        StickEvent{StickEvent::Axis::X, -32768},
        StickEvent{StickEvent::Axis::Y, 32767},
        MouseButtonEvent{1, true, {640, 360}},
        MouseButtonEvent{3, false, {-2, 719}},
        MouseButtonEvent{5, true, {0, 0}},
        MouseMotionEvent{{12, 34}},
        MouseWheelEvent{{0, -2}},
        FingerEvent{Phase::Down, 3, 501, {0.1f, 1.0f / 3.0f}},
        FingerEvent{Phase::Motion, 3, 501, {0.25f, 0.75f}},
        FingerEvent{Phase::Up, -1, 9007199254740993, {1.0f, 0.0f}},
    };
}

InputRecording RecordingOfEveryKind() {
    InputRecording recording;
    // The largest 32-bit unsigned value, which a reader using a signed int could not take.
    recording.seed = 4294967295u;
    // The reader refuses a recording whose frame 0 lacks a time or a size, so these two come
    // first.
    recording.entries.push_back({0, InputRecording::FrameTime{1.0f / 60.0f}});
    recording.entries.push_back({0, InputRecording::ScreenSize{{640, 360}, {1280, 720}}});
    int frame = 0;
    for (const InputEvent& event : EveryKind()) {
        recording.entries.push_back({frame, event});
        // Each event shares its frame with the time entry written just before it, and the odd
        // frames stay empty. The 23 events therefore take the frames 0 to 44, and the last time
        // entry lands on 46.
        frame += 2;
        recording.entries.push_back({frame, InputRecording::FrameTime{0.0123456789f * frame}});
    }
    // One past the last used frame, here 47, because an entry at or after the end is refused.
    recording.frameCount = frame + 1;
    return recording;
}

std::string Text(const InputRecording& recording) {
    std::ostringstream out;
    WriteInputRecording(out, recording);
    return out.str();
}

InputRecording Read(const std::string& text) {
    std::istringstream in(text);
    // The name serves only for messages; the errors expected below start with it.
    return ReadInputRecording(in, "play.rec");
}

TEST(InputRecordingTest, ARecordingReadsBackAsItWasWritten) {
    const InputRecording recording = RecordingOfEveryKind();
    const std::string text = Text(recording);
    EXPECT_EQ(Read(text), recording) << text;
    // Compares the text as well, so writing what was read must reproduce it character for
    // character.
    EXPECT_EQ(Text(Read(text)), text);
}

TEST(InputRecordingTest, LinesAreTheDocumentedWords) {
    InputRecording recording;
    recording.seed = 7;
    recording.entries = {
        {0, InputRecording::FrameTime{1.0f / 60.0f}},
        {0, InputRecording::ScreenSize{{640, 360}, {1280, 720}}},
        {0, KeyEvent{KeyCode::RightShift, true}},
        {1, KeyEvent{KeyCode::GamepadA, false}},
        {1, StickEvent{StickEvent::Axis::Y, -20000}},
        {4, MouseButtonEvent{1, false, {10, 20}}},
        {4, MouseMotionEvent{{11, 21}}},
        {4, MouseWheelEvent{{0, -1}}},
        {9, FingerEvent{Phase::Motion, 1, 2, {0.5f, 0.25f}}},
        {9, WindowChangeEvent{Change::FocusLost}},
        {9, WindowChangeEvent{Change::SizeChanged, {300, 200}}},
        {12, QuitEvent{}},
    };
    recording.frameCount = 13;
    // Spells out the format word by word, so a change to the writer that would alter recorded
    // files shows up here. The float 1/60 is written as 0.016666668, enough digits to read back as
    // the same float, and the frame count of 13 becomes the closing "13 end".
    EXPECT_EQ(Text(recording),
              "tarrowind-recording 1\n"
              "seed 7\n"
              "0 time 0.016666668\n"
              "0 size 640 360 1280 720\n"
              "0 key down right shift\n"
              "1 key up gamepad a\n"
              "1 stick y -20000\n"
              "4 mouse up left 10 20\n"
              "4 mouse motion 11 21\n"
              "4 mouse wheel 0 -1\n"
              "9 finger motion 1 2 0.5 0.25\n"
              "9 window focus-lost\n"
              "9 window size-changed 300 200\n"
              "12 quit\n"
              "13 end\n");
}

TEST(InputRecordingTest, HandWrittenFilesMayHoldCommentsBlankLinesAndAnyLetterCaseOfKeys) {
    // Covers what the writer itself does not produce: comments before the header and after the
    // end, a blank line, repeated spaces, a Windows line ending and a key name in upper case.
    const InputRecording recording = Read(
        "# walks forward for two seconds\n"
        "tarrowind-recording 1\n"
        "\n"
        "seed 12\n"
        "0 time 0.02\n"
        "0   size 1280 720 1280 720\n"
        "0 key down W\n"
        "100 key up w\r\n"
        "120 end\n"
        "# done\n");
    EXPECT_EQ(recording.seed, 12u);
    EXPECT_EQ(recording.frameCount, 120);
    // Stops the test on a wrong count, since the checks below index up to entry 3. Comments and
    // the blank line add no entries, which leaves the time, the size and two keys.
    ASSERT_EQ(recording.entries.size(), 4u);
    EXPECT_EQ(recording.entries[2], (Entry{0, KeyEvent{KeyCode::W, true}}));
    EXPECT_EQ(recording.entries[3], (Entry{100, KeyEvent{KeyCode::W, false}}));
    EXPECT_EQ(recording.FirstSize(), (InputRecording::ScreenSize{{1280, 720}, {1280, 720}}));
}

TEST(InputRecordingTest, ABadFileIsRefusedNamingItsLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string head = "tarrowind-recording 1\nseed 1\n0 time 0.016\n0 size 2 2 2 2\n";
    // Mostly one fault per text. Some messages are less obvious: 1e40 is beyond the range of a
    // float and is reported as not a number, while nan is parsed and then refused as not finite.
    // An event at or after the end is reported at its own line, although the end comes later, and
    // a missing end line has no line number to give.
    const Case cases[] = {
        {"", "play.rec:1: expected \"tarrowind-recording ...\" here"},
        {"tarrowind recording\n", "play.rec:1: expected \"tarrowind-recording ...\" here"},
        {"tarrowind-recording 2\nseed 1\n1 end\n", "play.rec:1: version 2 is not supported"},
        {"tarrowind-recording x\n", "play.rec:1: the version \"x\" is not a number"},
        {"tarrowind-recording 1\n0 end\n", "play.rec:2: expected \"seed ...\" here"},
        {"tarrowind-recording 1\nseed -1\n", "play.rec:2: the seed \"-1\" is not a number"},
        {head, "play.rec: the last line \"FRAMES end\" is missing"},
        {head + "3 key down w\n2 key up w\n4 end\n", "play.rec:6: frame 2 comes after frame 3"},
        {head + "-1 quit\n1 end\n", "play.rec:5: the frame -1 is negative"},
        {head + "1 jump\n2 end\n", "play.rec:5: unknown event \"jump\""},
        {head + "1\n2 end\n", "play.rec:5: a line needs a frame number and what happened"},
        {head + "1 key down f13\n2 end\n", "play.rec:5: unknown key \"f13\""},
        {head + "1 key press w\n2 end\n", "play.rec:5: \"press\" is neither down nor up"},
        {head + "1 key down\n2 end\n", "play.rec:5: \"key\" needs down or up and a key name"},
        {head + "1 mouse down left 10\n2 end\n", "play.rec:5: \"mouse\" needs 5 words"},
        {head + "1 mouse down thumb 1 2\n2 end\n", "play.rec:5: unknown mouse button \"thumb\""},
        {head + "1 mouse motion 1.5 2\n2 end\n", "play.rec:5: the x \"1.5\" is not a number"},
        {head + "1 finger lift 1 2 0 0\n2 end\n", "play.rec:5: unknown finger phase \"lift\""},
        {head + "1 finger up 1 2 nan 0\n2 end\n", "play.rec:5: the x \"nan\" is not finite"},
        {head + "1 stick z 5\n2 end\n", "play.rec:5: the stick axis \"z\" is neither x nor y"},
        {head + "1 stick x 32768\n2 end\n", "play.rec:5: the stick value 32768 is out of range"},
        {head + "1 stick x\n2 end\n", "play.rec:5: \"stick\" needs 3 words"},
        {head + "1 window resized\n2 end\n", "play.rec:5: unknown window change \"resized\""},
        {head + "1 window close now\n2 end\n", "play.rec:5: \"window\" needs 2 words"},
        {head + "1 time -0.5\n2 end\n", "play.rec:5: the frame time -0.5 is negative"},
        {head + "1 time 1e40\n2 end\n", "play.rec:5: the frame time \"1e40\" is not a number"},
        {head + "1 size 0 2 2 2\n2 end\n", "play.rec:5: sizes must be at least 1"},
        {head + "1 quit\n1 end\n", "play.rec:5: frame 1 lies at or after the end"},
        {head + "1 end\n1 quit\n", "play.rec:6: nothing may follow the end line (line 5)"},
        {"tarrowind-recording 1\nseed 1\n0 size 2 2 2 2\n1 end\n",
         "play.rec:4: frame 0 needs a \"time\" and a \"size\" line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Read(c.text);
            // Reached only when Read accepted the text without throwing.
            ADD_FAILURE() << "read";
        } catch (const InputRecordingError& e) {
            // Only the beginning is compared, up to the length of the expected message, so the
            // real one may go on with further detail.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        }
    }
}

TEST(InputRecordingTest, AMissingFileIsNamed) {
    try {
        // The explicit path selects the overload that opens a file; passing it on as a stream
        // would need the name as well.
        ReadInputRecording(std::filesystem::path("/nonexistent/play.rec"));
        ADD_FAILURE() << "read";
    } catch (const InputRecordingError& e) {
        EXPECT_EQ(std::string(e.what()), "/nonexistent/play.rec: No such file or directory");
    }
}

TEST(InputRecordingTest, EventsGoIntoSdlAndComeBackTheSame) {
    for (const InputEvent& event : EveryKind()) {
        SCOPED_TRACE(InputEventText(event));
        // Goes through a real SDL_Event and back, so a field that either direction drops or alters
        // makes the events differ.
        const std::optional<InputEvent> back = InputEventOf(SdlEventOf(event));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, event);
    }
}

TEST(InputRecordingTest, SdlEventsTheGameDoesNotReadAreNotRecorded) {
    SDL_Event fromTouch = SdlEvents::MouseMotion(5, 5);
    // SDL can also report a touch as mouse input and marks it with this id. The touch already
    // arrives as a finger event, so recording both would enter it twice.
    fromTouch.motion.which = SDL_TOUCH_MOUSEID;
    SDL_Event wheelFromTouch{};
    wheelFromTouch.type = SDL_MOUSEWHEEL;
    wheelFromTouch.wheel.which = SDL_TOUCH_MOUSEID;
    const SDL_Event cases[] = {
        SdlEvents::Key(SDL_KEYDOWN, SDLK_F1),
        SdlEvents::WindowEvent(SDL_WINDOWEVENT_MOVED, 10, 10),
        fromTouch,
        wheelFromTouch,
    };
    for (const SDL_Event& event : cases) {
        SCOPED_TRACE(testing::Message() << "SDL event " << event.type);
        EXPECT_FALSE(InputEventOf(event).has_value());
    }
    // Several SDL keys may share one KeyCode, so going from SDL to an InputEvent and back need not
    // give the original key: here the back key turns into Escape.
    const std::optional<InputEvent> back = InputEventOf(SdlEvents::Key(SDL_KEYUP, SDLK_AC_BACK));
    EXPECT_EQ(back, InputEvent(KeyEvent{KeyCode::Escape, false})) << "the back key is Escape";
}

TEST(InputRecordingTest, AWheelTurnedWithNaturalScrollingIsRecordedAsTurned) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // SDL sets this flag when the reported values are reversed by natural scrolling, so the sign
    // is turned back: a y of 2 is recorded as -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(InputEventOf(wheel), InputEvent(MouseWheelEvent{{0, -2}}));
}

}  // namespace
}  // namespace Platform
