/*
 * Feeds synthetic SDL events through WindowEvents and checks what reaches the keyboard, the
 * pointers, the touch list, the components' pause calls and the last input source. One Pump stands
 * for one frame, and a release that arrives in the frame of its press waits for the next one,
 * together with the events behind it. State carries over from frame to frame within a test, so the
 * order of the steps matters. Expected positions are pixels counted up from the bottom-left, at
 * two pixels a window unit until a resize.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "SdlEvents.h"
#include "platform/core/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/input/WindowEvents.h"
#include "platform/ui/PointerInput.h"
#include "support/RecordingComponent.h"

namespace Platform {
namespace {

using namespace SdlEvents;
using Phase = Touch::Phase;

// Has to differ from the finger ids, which count up from 0, for PointerOf to tell the mouse from a
// finger.
constexpr int MouseId = Ui::PointerInput::MouseId;

// A 400 x 300 window of 800 x 600 pixels, fed through SDL's own queue.
class WindowEventsTest : public testing::Test {
protected:
    WindowEventsTest() {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        _events.SetSize({400, 300}, {800, 600});
    }
    ~WindowEventsTest() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // Pushes the events in order and pumps once, without running an engine frame, so checks see
    // the state straight after the pump. A failed ASSERT leaves only this helper: the pump is
    // skipped, but the calling test goes on.
    void Frame(std::initializer_list<SDL_Event> events) {
        for (SDL_Event event : events) {
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        _events.Pump();
    }

    // Returns a copy, or nullopt when no pointer has the id. That is not the same as a pointer
    // with pressed false: a released mouse keeps its pointer, while a lifted finger's disappears a
    // frame later. Call it again after each frame, as an earlier copy does not follow.
    std::optional<Ui::PointerInput::Pointer> PointerOf(int id) const {
        for (const auto& pointer : _pointers.Pointers()) {
            if (pointer.id == id) {
                return pointer;
            }
        }
        return std::nullopt;
    }

    const Touches& TouchList() const { return _events.TouchList(); }

    Testing::Recorder _recorder;  // outlives the engine's components
    Engine _engine;
    Keyboard _keyboard{_engine.Time()};
    Ui::PointerInput _pointers;
    // Built on the three members above, so it is declared last and destroyed before them.
    WindowEvents _events{_engine, _keyboard, _pointers};
};

TEST_F(WindowEventsTest, KeysReachTheKeyboardWithTheBackKeyAsEscape) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    // Escape and Return are each reached from two SDL keys. The release in every round matters for
    // them: a key still down from the row before would make the second row pass without its press
    // doing anything.
    const Case cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_BACKSPACE, KeyCode::Backspace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SDL key " << c.sym);
        Frame({Key(SDL_KEYDOWN, c.sym)});
        EXPECT_TRUE(_keyboard.GetKey(c.key));
        Frame({Key(SDL_KEYUP, c.sym)});
        EXPECT_FALSE(_keyboard.GetKey(c.key));
    }
}

TEST_F(WindowEventsTest, ControllerButtonsAreKeysWithBAsTheBackKey) {
    struct Case {
        Uint8 button;
        KeyCode key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::GamepadA},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::GamepadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::GamepadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::GamepadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::GamepadRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "controller button " << int(c.button));
        // The keys above get a frame each for press and release; here both share one, which shows
        // that controller buttons follow the same waiting rule.
        Frame({ControllerButton(SDL_CONTROLLERBUTTONDOWN, c.button),
               ControllerButton(SDL_CONTROLLERBUTTONUP, c.button)});
        EXPECT_TRUE(_keyboard.GetKey(c.key)) << "the release waits for the next frame";
        Frame({});
        EXPECT_FALSE(_keyboard.GetKey(c.key));
    }
    // The guide button has no row in the table. It must not end up as the key of button A, whose
    // SDL value is 0.
    Frame({ControllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE)});
    EXPECT_FALSE(_keyboard.GetKey(KeyCode::GamepadA));
}

TEST_F(WindowEventsTest, TheLeftStickPressesTheDpadKeysPastAThresholdAndLetsGoBelowALowerOne) {
    struct Step {
        Uint8 axis;
        Sint16 value;
        bool left, right, up, down;
    };
    // Each row starts from the state the one before left. X at 10000 is too little to press, 16000
    // presses right, and 13000 keeps it held although it is less. Y at 11000 both lets go of up
    // and is too little for down. So the pressing threshold lies above 11000 and at most at 16000,
    // and the releasing one lies below 13000.
    const Step steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 10000, false, false, false, false},
        {SDL_CONTROLLER_AXIS_LEFTX, 16000, false, true, false, false},
        {SDL_CONTROLLER_AXIS_LEFTX, 13000, false, true, false, false},  // still held
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, false, true, true, false},
        {SDL_CONTROLLER_AXIS_LEFTX, -20000, true, false, true, false},
        {SDL_CONTROLLER_AXIS_LEFTY, 11000, true, false, false, false},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, true, false, false, false},  // not the left stick
        {SDL_CONTROLLER_AXIS_LEFTX, 0, false, false, false, false},
    };
    // The step from 13000 to -20000 has to release right and press left in the same frame. Right
    // was pressed in an earlier frame, so its release has nothing to wait for.
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "axis " << int(step.axis) << " at " << step.value);
        Frame({ControllerAxis(step.axis, step.value)});
        EXPECT_EQ(_keyboard.GetKey(KeyCode::GamepadLeft), step.left);
        EXPECT_EQ(_keyboard.GetKey(KeyCode::GamepadRight), step.right);
        EXPECT_EQ(_keyboard.GetKey(KeyCode::GamepadUp), step.up);
        EXPECT_EQ(_keyboard.GetKey(KeyCode::GamepadDown), step.down);
    }
}

TEST_F(WindowEventsTest, ComposedTextReachesTheKeyboardForItsFrameOnly) {
    // The two committed texts are joined in the order they came, while the text being composed is
    // kept apart from them. Taking the text empties it, so the second TakeText in the same frame
    // gets nothing.
    Frame({TextInput("é"), TextInput("日本"), TextInput("か", SDL_TEXTEDITING)});
    EXPECT_EQ(_keyboard.Composition(), "か");
    EXPECT_EQ(_keyboard.TakeText(), "é日本");
    EXPECT_EQ(_keyboard.TakeText(), "");
    Frame({TextInput("a")});
    Frame({});
    EXPECT_EQ(_keyboard.TakeText(), "") << "text nobody took is gone with its frame";
    EXPECT_EQ(_keyboard.Composition(), "か") << "the composition lasts until the next edit";
    // An edit with empty text is what ends a composition; a frame without any edit leaves it
    // standing.
    Frame({TextInput("", SDL_TEXTEDITING)});
    EXPECT_EQ(_keyboard.Composition(), "");
}

TEST_F(WindowEventsTest, TheMouseBackButtonIsTheBackKeyAndNoPointer) {
    // The button's events carry a position like a left click's, yet they may neither create a
    // mouse pointer nor count as the left button held.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_X1),
           MouseButton(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_X1)});
    EXPECT_TRUE(_keyboard.GetKey(KeyCode::Escape)) << "the release waits for the next frame";
    EXPECT_FALSE(PointerOf(MouseId).has_value());
    EXPECT_FALSE(_events.Mouse().leftHeld);
    Frame({});
    EXPECT_FALSE(_keyboard.GetKey(KeyCode::Escape));

    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_X2)});
    EXPECT_FALSE(_keyboard.GetKey(KeyCode::Escape)) << "the forward button is no back key";
}

TEST_F(WindowEventsTest, APressReleasedInItsOwnFrameIsHeldForThatFrameAndLaterEventsWait) {
    // Only J's press takes effect in this frame. Its release stops the queue, so K and the click
    // reach the second frame, where the mouse press and release meet again and the release waits
    // for the third. Events are put off but neither dropped nor reordered.
    Frame({Key(SDL_KEYDOWN, SDLK_j), Key(SDL_KEYUP, SDLK_j), Key(SDL_KEYDOWN, SDLK_k),
           MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), MouseButton(SDL_MOUSEBUTTONUP, 10, 20)});
    EXPECT_TRUE(_keyboard.GetKey(KeyCode::J));
    EXPECT_FALSE(_keyboard.GetKey(KeyCode::K)) << "behind the waiting release";
    EXPECT_FALSE(PointerOf(MouseId).has_value());

    Frame({});
    EXPECT_FALSE(_keyboard.GetKey(KeyCode::J));
    EXPECT_TRUE(_keyboard.GetKey(KeyCode::K));
    ASSERT_TRUE(PointerOf(MouseId).has_value());
    EXPECT_TRUE(PointerOf(MouseId)->pressed) << "the click waits behind the key's release";

    Frame({});
    EXPECT_FALSE(PointerOf(MouseId)->pressed);
}

TEST_F(WindowEventsTest, TheLeftButtonDrivesTheMousePointerInPixelsUpFromTheBottomLeft) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)});
    ASSERT_TRUE(PointerOf(MouseId).has_value());
    // The centre of window unit (10, 20), two pixels a unit, counted up from the bottom.
    EXPECT_EQ(PointerOf(MouseId)->position, glm::vec2(21, 559));
    EXPECT_TRUE(PointerOf(MouseId)->pressed);
    EXPECT_TRUE(_events.Mouse().leftHeld);

    // The pointer ends at the last position: 110.5 * 2 = 221 and 600 - 10.5 * 2 = 579. The motion
    // adds up both moves, from (10, 20) to (110, 10): 100 units right is 200 pixels, and 10 units
    // up is 20.
    Frame({MouseMotion(60, 20), MouseMotion(110, 10)});
    EXPECT_EQ(PointerOf(MouseId)->position, glm::vec2(221, 579));
    EXPECT_EQ(_events.Mouse().motion, glm::vec2(200, 20));
    // The motion belongs to its own frame, so it falls back to zero in one that has no move. The
    // right button goes down while the left is still held, and must not disturb it.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 110, 10, SDL_BUTTON_RIGHT)});
    EXPECT_EQ(_events.Mouse().motion, glm::vec2(0, 0));

    Frame({MouseButton(SDL_MOUSEBUTTONUP, 110, 10)});
    EXPECT_FALSE(PointerOf(MouseId)->pressed);
    EXPECT_FALSE(_events.Mouse().leftHeld);
    EXPECT_EQ(TouchList().Count(), 0) << "the mouse is no touch by default";

    SDL_Event fromTouch = MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50);
    // SDL can report a finger a second time as a mouse, marked by this id. Taking both would turn
    // one tap into two presses.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    Frame({fromTouch});
    EXPECT_FALSE(PointerOf(MouseId)->pressed) << "a finger's copy as a mouse is ignored";
}

TEST_F(WindowEventsTest, FingersBecomeTouchesAndPointersWithTheLowestFreeIds) {
    // SDL's ids 501 and 502 become 0 and 1. Finger positions are fractions of the window and get
    // no half unit added, unlike the mouse's: 0.25 * 800 = 200 and (1 - 0.75) * 600 = 150.
    Frame({Finger(SDL_FINGERDOWN, 501, 0.25f, 0.75f), Finger(SDL_FINGERDOWN, 502, 0.5f, 0.5f)});
    ASSERT_EQ(TouchList().Count(), 2);
    EXPECT_EQ(TouchList().Get(0).fingerId, 0);
    EXPECT_EQ(TouchList().Get(0).position, glm::vec2(200, 150));
    EXPECT_EQ(TouchList().Get(1).fingerId, 1);
    ASSERT_TRUE(PointerOf(0).has_value());
    EXPECT_EQ(PointerOf(0)->position, glm::vec2(200, 150));
    EXPECT_TRUE(PointerOf(0)->pressed);
    EXPECT_TRUE(PointerOf(1)->pressed);

    // The lifted finger stays listed for this one frame, as an ended touch and an unpressed
    // pointer, so that the game and the interface can both see the release.
    Frame({Finger(SDL_FINGERUP, 501, 0.25f, 0.75f)});
    EXPECT_EQ(TouchList().Get(0).phase, Phase::Ended);
    EXPECT_FALSE(PointerOf(0)->pressed) << "released where it was, for the interface";

    // The ended touch is gone by now, so the new finger takes id 0 and comes first in the list,
    // ahead of finger 1, which landed earlier. The window's top-right corner maps to the full
    // (800, 600), not to the last pixel inside it.
    Frame({Finger(SDL_FINGERDOWN, 503, 1.0f, 0.0f)});
    ASSERT_EQ(TouchList().Count(), 2);
    EXPECT_EQ(TouchList().Get(0).fingerId, 0) << "the lifted finger's id is free again";
    EXPECT_EQ(TouchList().Get(0).position, glm::vec2(800, 600));
    EXPECT_EQ(TouchList().Get(1).fingerId, 1);
    EXPECT_TRUE(PointerOf(0)->pressed);
}

TEST_F(WindowEventsTest, TheWheelAddsScrollStepsAtTheMouseUpAndRightPositive) {
    // The steps of one frame add up: 1 + 2 = 3 upwards and -1 sideways. The scroll takes its
    // position from the motion just before it, (10, 20) in window units.
    Frame({MouseMotion(10, 20), MouseWheel(0, 1), MouseWheel(0, 2), MouseWheel(-1, 0)});
    EXPECT_EQ(_pointers.ScrollPosition(), glm::vec2(21, 559));
    EXPECT_EQ(_pointers.ScrollDelta(), glm::vec2(-1, 3));
    // Cleared between the checks so that each delta comes from its own wheel event alone.
    _pointers.ClearScroll();
    Frame({MouseWheel(0, 1, SDL_MOUSEWHEEL_FLIPPED)});
    EXPECT_EQ(_pointers.ScrollDelta(), glm::vec2(0, -1)) << "natural scrolling turns it back";

    _pointers.ClearScroll();
    SDL_Event fromTouch = MouseWheel(0, 1);
    fromTouch.wheel.which = SDL_TOUCH_MOUSEID;
    Frame({fromTouch});
    EXPECT_EQ(_pointers.ScrollDelta(), glm::vec2(0, 0));
}

TEST_F(WindowEventsTest, TouchPhasesAndMotionFollowTheFingerFrameByFrame) {
    struct Case {
        std::vector<SDL_Event> events;
        Phase phase;
        glm::vec2 position;
        glm::vec2 delta;
    };
    // One finger's whole life, a row a frame. A move in the frame of the press keeps Began and a
    // delta of zero, but already counts for the position: 0.55 * 800 = 440. In the fourth row two
    // moves make one delta from the frame before: 0.7 * 800 - 480 = 80 and (1 - 0.4) * 600 - 300 =
    // 60.
    const Case cases[] = {
        {{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 7, 0.55f, 0.5f)},
         Phase::Began,
         {440, 300},
         {0, 0}},
        {{}, Phase::Stationary, {440, 300}, {0, 0}},
        {{Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f)}, Phase::Moved, {480, 300}, {40, 0}},
        {{Finger(SDL_FINGERMOTION, 7, 0.6f, 0.45f), Finger(SDL_FINGERMOTION, 7, 0.7f, 0.4f)},
         Phase::Moved,
         {560, 360},
         {80, 60}},
        {{}, Phase::Stationary, {560, 360}, {0, 0}},
        {{Finger(SDL_FINGERUP, 7, 0.7f, 0.4f)}, Phase::Ended, {560, 360}, {0, 0}},
    };
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << frame++);
        // Frame takes an initializer_list, which a stored vector can't be turned into, so the
        // pushes are written out here.
        for (SDL_Event event : c.events) {
            SDL_PushEvent(&event);
        }
        _events.Pump();
        // Read through the static access instead of the fixture's TouchList, which shows that both
        // reach the list this WindowEvents fills.
        ASSERT_EQ(Touches::Current().Count(), 1);
        const Touch& touch = Touches::Current().Get(0);
        EXPECT_EQ(touch.phase, c.phase);
        // Fractions such as 0.55 have no exact binary form, hence the tolerance. The tests that
        // compare exactly keep to values such as 0.25 and 0.5, which have one.
        EXPECT_NEAR(touch.position.x, c.position.x, 1e-3f);
        EXPECT_NEAR(touch.position.y, c.position.y, 1e-3f);
        EXPECT_NEAR(touch.deltaPosition.x, c.delta.x, 1e-3f);
        EXPECT_NEAR(touch.deltaPosition.y, c.delta.y, 1e-3f);
    }
    Frame({});
    EXPECT_EQ(Touches::Current().Count(), 0);
}

TEST_F(WindowEventsTest, MinimisingOrLosingTheFocusPausesTheAppOnceAndComingBackResumesIt) {
    _engine.CreateObject("Game").AddComponent<Testing::RecordingComponent>(_recorder, "game");
    _engine.RunFrame(0.02f);
    // Throws away what the component recorded while starting, so that the checks below see only
    // pauses and resumes.
    _recorder.Take();

    // Both events mean a pause, but the second finds the app paused already and must not announce
    // it again; the way back is just as single. The calls are made during the pump itself, as no
    // engine frame runs in between.
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(_recorder.Take(), std::vector<std::string>{"game.Pause"});
    EXPECT_TRUE(_events.Paused());
    Frame({WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(_recorder.Take(), std::vector<std::string>{"game.Resume"});
    // Two frames before one Take, so the log also shows the order of the calls.
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(_recorder.Take(), (std::vector<std::string>{"game.Pause", "game.Resume"}));
}

TEST_F(WindowEventsTest, LosingTheFocusCancelsTheTouchesAndReleasesTheMouse) {
    Frame({Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    // A cancelled touch is still listed for a frame, so the game can learn of it, but its pointer
    // goes at once. A lifted finger's pointer would stay a frame unpressed, which the interface
    // could take for a click.
    ASSERT_EQ(TouchList().Count(), 1);
    EXPECT_EQ(TouchList().Get(0).phase, Phase::Canceled);
    EXPECT_FALSE(PointerOf(0).has_value());
    EXPECT_FALSE(PointerOf(MouseId)->pressed);
    EXPECT_FALSE(_events.Mouse().leftHeld);

    // The lost finger's lift, and the button's, come after the focus has gone.
    Frame({Finger(SDL_FINGERUP, 9, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONUP, 10, 10)});
    // The late lift finds no finger of its id and must bring back neither a touch nor a pointer.
    EXPECT_EQ(TouchList().Count(), 0);
    EXPECT_FALSE(PointerOf(0).has_value());
    EXPECT_FALSE(PointerOf(MouseId)->pressed);
}

TEST_F(WindowEventsTest, ClosingTheWindowOrQuittingRequestsQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const SDL_Event& event : {quit, WindowEvent(SDL_WINDOWEVENT_CLOSE)}) {
        SCOPED_TRACE(event.type);
        // A fresh engine and WindowEvents for each event, since a request left by the first would
        // hide that the second made none.
        Engine engine;
        WindowEvents events(engine, _keyboard, _pointers);
        EXPECT_FALSE(events.QuitRequested());
        // Given straight to the translation, without SDL's queue or a Pump.
        events.Translate(event);
        EXPECT_TRUE(events.QuitRequested());
    }
}

TEST_F(WindowEventsTest, AResizeKeepsThePixelsPerWindowUnit) {
    // The event brings only window units. The ratio of 2 from SetSize is kept, so 500 x 250 units
    // become 1000 x 500 pixels.
    Frame({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 250)});
    EXPECT_EQ(_events.PixelSize(), glm::ivec2(1000, 500));
    // The new size counts for both kinds of position. The finger lands at 0.5 * 1000 = 500 and (1
    // - 0.25) * 500 = 375. Row 249 is the lowest of the 250, so the mouse is at 500 - 249.5 * 2 =
    // 1 pixel up.
    Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), MouseButton(SDL_MOUSEBUTTONDOWN, 0, 249)});
    EXPECT_EQ(TouchList().Get(0).position, glm::vec2(500, 375));
    EXPECT_EQ(PointerOf(MouseId)->position, glm::vec2(1, 1));
}

TEST_F(WindowEventsTest, MouseAsTouchTakesAFingerIdFromTheNextLeftPress) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)});
    // Switched while the button is down. If the release then went to a touch, the mouse pointer
    // would stay pressed.
    _events.SetMouseAsTouch(true);
    Frame({MouseMotion(20, 20), MouseButton(SDL_MOUSEBUTTONUP, 20, 20)});
    EXPECT_EQ(TouchList().Count(), 0) << "a press that began as the mouse stays the mouse";
    EXPECT_FALSE(PointerOf(MouseId)->pressed);

    // Ids go out in the order of the presses, from one pool for the mouse and the real fingers.
    // The mouse pointer of the earlier press still exists, and has to stay unpressed.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f)});
    ASSERT_EQ(TouchList().Count(), 2);
    EXPECT_EQ(TouchList().Get(0).position, glm::vec2(21, 559));
    EXPECT_EQ(TouchList().Get(1).fingerId, 1) << "the finger takes the next id";
    EXPECT_TRUE(PointerOf(0)->pressed);
    EXPECT_FALSE(PointerOf(MouseId)->pressed);
    EXPECT_TRUE(_events.Mouse().leftIsTouch);

    // From 10 to 60 is 50 units, so a delta of 100 pixels, and the new position is 60.5 * 2 = 121.
    Frame({MouseMotion(60, 20)});
    EXPECT_EQ(TouchList().Get(0).phase, Phase::Moved);
    EXPECT_EQ(TouchList().Get(0).deltaPosition, glm::vec2(100, 0));
    EXPECT_EQ(PointerOf(0)->position, glm::vec2(121, 559));

    Frame({MouseButton(SDL_MOUSEBUTTONUP, 60, 20)});
    EXPECT_EQ(TouchList().Get(0).phase, Phase::Ended);
    EXPECT_FALSE(PointerOf(0)->pressed);
    EXPECT_FALSE(_events.Mouse().leftIsTouch);
    Frame({});
    EXPECT_FALSE(PointerOf(0).has_value());
    // The touch that is left is the real finger's, which never lifted.
    EXPECT_EQ(TouchList().Count(), 1);
}

// The mouse that SDL makes from fingers is no mouse input, and releases change nothing.
TEST_F(WindowEventsTest, TheLastInputSourceFollowsTheKeyboardAndMouseOrTheFingers) {
    SDL_Event fingerMouse = MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    fingerMouse.button.which = SDL_TOUCH_MOUSEID;
    // Has no steps in either direction, so it checks that a wheel event counts by arriving,
    // whatever it scrolls.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    struct Case {
        const char* event;
        SDL_Event sdl;
        InputSource from;
        InputSource to;
    };
    // Hides the Touch type for the rest of this test, where the name means the input source.
    constexpr InputSource Touch = InputSource::Touch;
    constexpr InputSource KeyboardMouse = InputSource::KeyboardMouse;
    // Only the source is set anew for each row; keys, buttons and fingers carry over. Finger 1 has
    // to land before the row that moves it and the row that lifts it.
    const Case cases[] = {
        {"a key press", Key(SDL_KEYDOWN, SDLK_w), Touch, KeyboardMouse},
        {"a key that is no game key", Key(SDL_KEYDOWN, SDLK_F5), Touch, KeyboardMouse},
        {"a key release", Key(SDL_KEYUP, SDLK_w), Touch, Touch},
        {"mouse motion", MouseMotion(10, 10), Touch, KeyboardMouse},
        {"the left button", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), Touch, KeyboardMouse},
        {"the right button", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), Touch,
         KeyboardMouse},
        {"the wheel", wheel, Touch, KeyboardMouse},
        {"SDL's mouse from a finger", fingerMouse, Touch, Touch},
        {"a finger press", Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), KeyboardMouse, Touch},
        {"a finger's motion", Finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f), KeyboardMouse, Touch},
        {"a finger's release", Finger(SDL_FINGERUP, 1, 0.6f, 0.5f), KeyboardMouse, KeyboardMouse},
    };
    EXPECT_EQ(_engine.Input().LastSource(), Touch) << "at start";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Starting from a known source shows that a change is this event's doing, and that a row
        // with equal ends really left it alone.
        _engine.Input().SetLastSource(c.from);
        Frame({c.sdl});
        EXPECT_EQ(_engine.Input().LastSource(), c.to);
    }
}

}  // namespace
}  // namespace Platform
