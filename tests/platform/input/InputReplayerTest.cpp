/*
 * Checks that a replayed recording gives the game the same input as SDL's queue does. The same
 * events go through SDL_PushEvent and Pump into one Input and, as recording entries, through
 * InputReplayer::Poll into another; after every engine frame the two State snapshots must be
 * equal. A second test pins down what holds in frames without entries of their own and in a poll
 * made before the play begins.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "SdlEvents.h"
#include "platform/core/Engine.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/Keyboard.h"
#include "platform/input/SdlInputEvent.h"
#include "platform/input/WindowEvents.h"
#include "platform/ui/PointerInput.h"

namespace Platform {
namespace {

using namespace SdlEvents;
using Size = InputRecording::ScreenSize;

// The window's events of one game, fed either from SDL's queue or by a replayer.
struct Input {
    explicit Input(Engine& engine) : keyboard(engine.Time()) {}

    // What the game reads of it in a frame.
    struct State {
        bool held;
        int touches;
        std::vector<std::tuple<int, glm::vec2, bool>> pointers;  // id, position, pressed
        glm::ivec2 pixels;
        bool quit;
    };
    State Read() const {
        State state{keyboard.GetKey(KeyCode::J),
                    events.TouchList().Count(),
                    {},
                    events.PixelSize(),
                    events.QuitRequested()};
        for (const auto& pointer : pointers.Pointers()) {
            state.pointers.emplace_back(pointer.id, pointer.position, pointer.pressed);
        }
        return state;
    }

    Keyboard keyboard;
    Ui::PointerInput pointers;
    // Takes the keyboard and pointers above, so it has to stay declared after them: members are
    // initialised in declaration order.
    WindowEvents events{Engine::Current(), keyboard, pointers};
};

// Positions compare exactly, with no tolerance, and pointers in their listed order, so a replay
// has to arrive at the very same floats in the same sequence.
bool operator==(const Input::State& a, const Input::State& b) {
    return a.held == b.held && a.touches == b.touches && a.pointers == b.pointers &&
           a.pixels == b.pixels && a.quit == b.quit;
}

class InputReplayerTest : public testing::Test {
protected:
    InputReplayerTest() {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        // SDL's queue belongs to the whole process, so events left by an earlier test are dropped
        // before the first Pump could deliver them.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~InputReplayerTest() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    Engine _engine;
};

// Presses released in their own frame wait, a finger, the mouse as a finger and the close
// button: the replayed game reads in every frame what the window's game read.
TEST_F(InputReplayerTest, AReplayedFrameReadsWhatThePumpedFrameRead) {
    // J's release waits in frame 0 and holds up the mouse press behind it, so both take effect in
    // frame 1, ahead of that frame's own motion and finger.
    const std::vector<std::vector<SDL_Event>> frames = {
        {Key(SDL_KEYDOWN, SDLK_j), Key(SDL_KEYUP, SDLK_j), MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5)},
        {MouseMotion(8, 9), Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)},
        {},
        {MouseButton(SDL_MOUSEBUTTONUP, 8, 9), Finger(SDL_FINGERUP, 7, 0.25f, 0.5f)},
        {Key(SDL_KEYDOWN, SDLK_j), WindowEvent(SDL_WINDOWEVENT_CLOSE)},
    };
    const Size size{{400, 300}, {800, 600}};
    InputRecording recording;
    recording.entries.push_back({0, InputRecording::FrameTime{0.02f}});
    recording.entries.push_back({0, size});
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        for (const SDL_Event& event : frames[frame]) {
            // The frame stored is the one the event is pushed in, not the one it takes effect in,
            // so the waiting has to come about again in the replay. The result of InputEventOf is
            // dereferenced unchecked: an event added to the table must have a recorded form.
            recording.entries.push_back({static_cast<int>(frame), *InputEventOf(event)});
        }
    }
    recording.frameCount = static_cast<int>(frames.size());

    Input pumped(_engine);
    // The replayed side gets its size from the recording in its first Poll instead. Both need the
    // same 800 / 400 = 2 pixels a unit for their positions to match.
    pumped.events.SetSize(size.window, size.pixels);
    pumped.events.SetMouseAsTouch(true);
    Input replayed(_engine);
    replayed.events.SetMouseAsTouch(true);
    InputReplayer replayer(recording);
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        // A copy, since SDL_PushEvent takes a mutable event and stamps its time.
        for (SDL_Event event : frames[frame]) {
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        pumped.events.Pump();
        replayer.Poll(replayed.events, static_cast<int>(frame));
        // Both keyboards were built on this engine's clock, so it advances once, after both sides
        // have their events.
        _engine.RunFrame(replayer.FrameTime(static_cast<int>(frame)));
        EXPECT_EQ(replayed.Read(), pumped.Read());
    }
    // Equality alone would also hold if both sides had missed the close.
    EXPECT_TRUE(replayed.Read().quit);
}

TEST_F(InputReplayerTest, FrameTimesAndSizesHoldUntilTheNextAndNothingIsReplayedBeforeThePlay) {
    InputRecording recording;
    recording.entries = {
        {0, InputRecording::FrameTime{0.01f}}, {0, Size{{320, 200}, {640, 400}}},
        {0, KeyEvent{KeyCode::J, true}},       {2, InputRecording::FrameTime{0.05f}},
        {3, Size{{100, 100}, {100, 100}}},     {3, KeyEvent{KeyCode::J, false}},
    };
    recording.frameCount = 5;
    Input input(_engine);
    InputReplayer replayer(recording);

    // This poll may apply the size but must not use up J's press, which the loop's poll of frame 0
    // still has to deliver.
    replayer.Poll(input.events, std::nullopt);
    EXPECT_EQ(input.events.PixelSize(), glm::ivec2(640, 400)) << "frame 0's size while loading";
    _engine.RunFrame(0.1f);
    EXPECT_FALSE(input.keyboard.GetKey(KeyCode::J)) << "no events before the play begins";

    struct Expected {
        float seconds;
        glm::ivec2 pixels;
        bool held;
    };
    // Frame 1 keeps frame 0's values, frame 2 changes only the time, frame 3 changes the size and
    // lets J go, and frame 4 keeps what came before.
    const Expected expected[] = {
        {0.01f, {640, 400}, true},  {0.01f, {640, 400}, true},  {0.05f, {640, 400}, true},
        {0.05f, {100, 100}, false}, {0.05f, {100, 100}, false},
    };
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_EQ(replayer.FrameTime(frame), expected[frame].seconds);
        replayer.Poll(input.events, frame);
        _engine.RunFrame(expected[frame].seconds);
        EXPECT_EQ(input.events.PixelSize(), expected[frame].pixels);
        EXPECT_EQ(input.keyboard.GetKey(KeyCode::J), expected[frame].held);
    }
}

}  // namespace
}  // namespace Platform
