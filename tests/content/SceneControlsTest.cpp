/*
 * Instantiates the world scene's controls alone and feeds them input, checking which presses they
 * take, which axes and buttons result and when they are drawn. Pointer writes a pointer straight
 * into the UI and suits tests of shape. Play sends SDL events through the window's events, which
 * the tests of showing and hiding need because the outcome depends on the kind of input. Both
 * update the UI, but only Play also runs an engine frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/BuiltContent.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/input/Keyboard.h"
#include "platform/input/SdlEvents.h"
#include "platform/input/WindowEvents.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerComponents.h"
#include "player/VoxelInputEvents.h"
#include "support/ContentFile.h"

namespace VoxelEngine {
namespace {

using nlohmann::json;

constexpr float Frame = 0.02f;
constexpr glm::vec2 Screen{1920, 1080};

// The world scene's on-screen controls on a 1920 x 1080 screen, their pictures from the built
// bundle. Pointers are written directly, or come from SDL events through the window's events.
class SceneControlsTest : public testing::Test {
protected:
    SceneControlsTest() {
        // Components are registered and the bundle mounted before the template is instantiated, so
        // that the objects find their component types and the images their pictures.
        Platform::Ui::RegisterUiComponents(engine.Registry());
        RegisterPlayerComponents(engine.Registry());
        _bundle = Platform::AssetBundle::LoadFromFile(
            ::Testing::EmbeddedBundleFile("voxelplayerworldembedded_v1"));
        _bundle->Mount(engine.Assets());
        const json scene = json::parse(::Testing::ReadContentFile("scenes/TarrowindPlayer.json"));
        for (const json& object : scene["objects"]) {
            // An object without a name yields an empty string and is passed over like the scene's
            // other objects.
            if (object.value("name", "") == "Controls") {
                _controls = &engine.Instantiate(Platform::Template("Controls", object));
            }
        }
        // The UI and the window events get the same size, the one by which the helpers below
        // convert their points.
        ui.SetScreenSize(Screen);
        windowEvents.SetSize(Screen, Screen);
        // One frame and one UI update bring the new controls into effect before a test reads
        // rectangles or presses anything.
        engine.RunFrame(Frame);
        ui.Update();
    }
    // Runs while the engine member, and with it the asset table, still exists.
    ~SceneControlsTest() override { _bundle->Unmount(engine.Assets()); }

    // Also on the inactive fly panel.
    Platform::Ui::Image& ImageOf(const std::string& name) {
        Platform::Transform* found = FindBelow(_controls->GetTransform(), name);
        // EXPECT and not ASSERT, because the function returns a reference. The name must exist,
        // since the result is dereferenced next.
        EXPECT_NE(found, nullptr) << name;
        return *found->Object().GetComponent<Platform::Ui::Image>();
    }
    // Searches depth first: a child's own name is compared before its descendants, and the first
    // match wins. The parent itself is not compared, and null means that no object below it has
    // the name.
    static Platform::Transform* FindBelow(Platform::Transform& parent, const std::string& name) {
        for (Platform::Transform* child : parent.Children()) {
            if (child->Object().Name() == name) {
                return child;
            }
            if (Platform::Transform* found = FindBelow(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }
    // The screen point at a fraction of the image's rectangle from its lower-left corner.
    glm::vec2 PointIn(const std::string& name, const glm::vec2& fraction) {
        const Platform::Ui::Rect rect = ImageOf(name).GetRectTransform()->ScreenRect();
        // For a rectangle from x 100 to 300, a fraction of 0.06 gives 100 + 0.06 * 200 = 112.
        return rect.min + fraction * rect.Size();
    }
    // Runs no engine frame, so a test that reads a button has to run one itself afterwards.
    void Pointer(const glm::vec2& at, bool pressed) {
        ui.Pointers().Set(0, at, pressed);
        ui.Update();
    }

    // One frame of the window's events, in the game's order: events, pointers, frame.
    void Play(std::initializer_list<SDL_Event> events) {
        // Each call is one frame, and events passed in one list arrive in that same frame.
        windowEvents.BeginFrame();
        for (const SDL_Event& event : events) {
            windowEvents.Translate(event);
        }
        ui.Update();
        engine.RunFrame(Frame);
    }
    // At a screen point in pixels, y up.
    static SDL_Event FingerAt(Uint32 type, const glm::vec2& at) {
        // SDL gives finger positions as fractions of the window measured from the top, so y is
        // flipped: (900, 500) becomes about (0.469, 0.537). The constant finger id makes a down, a
        // motion and an up belong to one finger.
        return Platform::SdlEvents::Finger(type, 7, at.x / Screen.x, 1.0f - at.y / Screen.y);
    }
    static SDL_Event MouseAt(Uint32 type, const glm::vec2& at) {
        const int x = int(at.x);
        // Window pixels count from the top: y 500 becomes 1080 - 500 = 580.
        const int y = int(Screen.y - at.y);
        return type == SDL_MOUSEMOTION ? Platform::SdlEvents::MouseMotion(x, y)
                                       : Platform::SdlEvents::MouseButton(type, x, y);
    }
    // Zero means that the controls are hidden, and ControlQuads that they are shown.
    std::size_t DrawnQuads() { return ui.BuildDrawList().size(); }
    Events::VoxelInputEvents& TouchArea() {
        return *FindBelow(_controls->GetTransform(), "TouchArea")
                    ->Object()
                    .GetComponent<Events::VoxelInputEvents>();
    }

    // Members are built in this order. The log comes first and so catches lines from the engine's
    // construction on; the window events come after the engine, the keyboard and the UI, whose
    // references they take.
    Platform::LogCapture log;
    Platform::Engine engine;
    Platform::Ui::UiSystem ui{engine};
    Platform::Keyboard keyboard{engine.Time()};
    Platform::WindowEvents windowEvents{engine, keyboard, ui.Pointers()};
    std::shared_ptr<Platform::AssetBundle> _bundle;
    Platform::SceneObject* _controls = nullptr;
};

TEST_F(SceneControlsTest, EveryControlShowsItsGeneratedPicture) {
    for (const char* name : {"Stick", "Knob", "JumpButton", "FlyButton", "UpButton", "DownButton",
                             "WalkButton", "Outer", "Inner"}) {
        SCOPED_TRACE(name);
        const Platform::Ui::Image& image = ImageOf(name);
        ASSERT_NE(image.GetSprite(), nullptr);
        EXPECT_EQ(image.GetSprite()->GetTexture()->Width(), 128);
    }
    // Searches the lines logged since the fixture was built, including those from instantiating
    // the controls.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("Control_"), std::string::npos) << line.text;
    }
}

TEST_F(SceneControlsTest, RoundControlsTakeOnlyPressesInsideTheirCircle) {
    struct Case {
        const char* where;
        glm::vec2 fraction;
        bool moves;
    };
    // The knob's rectangle corner lies outside its circle; a press there does not grab it.
    const Case cases[] = {
        {"middle", {0.5f, 0.5f}, true},
        {"near the rim", {0.5f, 0.06f}, true},
        {"lower-left corner", {0.06f, 0.06f}, false},
        {"upper-right corner", {0.94f, 0.94f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const glm::vec2 start = PointIn("Knob", c.fraction);
        Pointer(start, true);
        // Dragging 40 pixels to the right moves the axis only if the press before it grabbed the
        // knob.
        Pointer(start + glm::vec2(40, 0), true);
        EXPECT_EQ(engine.Input().GetAxis("Horizontal") > 0.0f, c.moves);
        // Lets go of the knob so that the next case starts from rest.
        Pointer(start + glm::vec2(40, 0), false);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Pointer(PointIn("JumpButton", c.fraction), true);
        engine.RunFrame(Frame);
        EXPECT_EQ(engine.Input().GetButton("Jump"), c.moves);
        Pointer(PointIn("JumpButton", c.fraction), false);
        // This frame takes in the release, so the button is up before the next case presses it.
        engine.RunFrame(Frame);
    }
}

// The stick, its knob, the jump button and the fly button.
constexpr std::size_t ControlQuads = 4;

TEST_F(SceneControlsTest, TheControlsShowUnderTouchAndHideAfterTheKeyboardOrTheMouse) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    SDL_Event fingerMouse = Platform::SdlEvents::MouseMotion(300, 300);
    // SDL marks the mouse events it makes from touches with this id. They stem from a finger and
    // so must not hide the controls.
    fingerMouse.motion.which = SDL_TOUCH_MOUSEID;
    struct Case {
        const char* input;
        SDL_Event press;
        SDL_Event release;
        bool hides;
    };
    const Case cases[] = {
        {"a key", Platform::SdlEvents::Key(SDL_KEYDOWN, SDLK_w),
         Platform::SdlEvents::Key(SDL_KEYUP, SDLK_w), true},
        {"an unbound key", Platform::SdlEvents::Key(SDL_KEYDOWN, SDLK_TAB),
         Platform::SdlEvents::Key(SDL_KEYUP, SDLK_TAB), true},
        {"mouse motion", MouseAt(SDL_MOUSEMOTION, {900, 500}), MouseAt(SDL_MOUSEMOTION, {910, 500}),
         true},
        {"the left button", MouseAt(SDL_MOUSEBUTTONDOWN, {900, 500}),
         MouseAt(SDL_MOUSEBUTTONUP, {900, 500}), true},
        {"the right button",
         Platform::SdlEvents::MouseButton(SDL_MOUSEBUTTONDOWN, 900, 500, SDL_BUTTON_RIGHT),
         Platform::SdlEvents::MouseButton(SDL_MOUSEBUTTONUP, 900, 500, SDL_BUTTON_RIGHT), true},
        {"the wheel", wheel, wheel, true},
        {"the mouse SDL makes from a finger", fingerMouse, fingerMouse, false},
    };
    // A frame without events, to see the controls before any input has come.
    Play({});
    EXPECT_EQ(DrawnQuads(), ControlQuads) << "shown at start";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Each case begins with a touch that shows the controls, so a hiding seen below is due to
        // that case's own input.
        Play({FingerAt(SDL_FINGERDOWN, {900, 500})});
        Play({FingerAt(SDL_FINGERUP, {900, 500})});
        EXPECT_EQ(DrawnQuads(), ControlQuads) << "shown after a touch";
        Play({c.press});
        EXPECT_EQ(DrawnQuads(), c.hides ? 0 : ControlQuads);
        Play({c.release});
        // The release must not bring hidden controls back; that takes a touch.
        EXPECT_EQ(DrawnQuads(), c.hides ? 0 : ControlQuads);
    }
}

// With the controls hidden the mouse, as a finger, presses nothing of them: every press goes to
// the touch area, so a drag over the stick turns the view. The next touch brings them back and
// they work as before.
TEST_F(SceneControlsTest, HiddenControlsLetTheMouseThroughAndComeBackWorkingAtTheNextTouch) {
    windowEvents.SetMouseAsTouch(true);
    // Without tracking, the touch area's state could not show where the presses below arrive.
    TouchArea().StartTouchEventTracking();
    const glm::vec2 knob = PointIn("Knob", {0.5f, 0.5f});
    const glm::vec2 jump = PointIn("JumpButton", {0.5f, 0.5f});
    // The motion alone hides the controls, one frame before the button goes down over the knob.
    Play({MouseAt(SDL_MOUSEMOTION, knob)});
    Play({MouseAt(SDL_MOUSEBUTTONDOWN, knob)});
    // This state shows that the press reached the touch area.
    EXPECT_EQ(TouchArea().State(), Events::VoxelInputEvents::DetectionState::UnknowBegin);
    Play({MouseAt(SDL_MOUSEMOTION, knob + glm::vec2(40, 0))});
    // The drag that would have pushed the stick feeds the view axis instead.
    EXPECT_EQ(engine.Input().GetAxis("Horizontal"), 0.0f);
    EXPECT_GT(engine.Input().GetAxis("Mouse X"), 0.0f);
    Play({MouseAt(SDL_MOUSEBUTTONUP, knob + glm::vec2(40, 0))});
    Play({MouseAt(SDL_MOUSEMOTION, jump), MouseAt(SDL_MOUSEBUTTONDOWN, jump)});
    // Gives the press the same extra frame as the finger press on the jump button further down, so
    // the two readings can be compared.
    Play({});
    EXPECT_FALSE(engine.Input().GetButton("Jump"));
    EXPECT_EQ(TouchArea().State(), Events::VoxelInputEvents::DetectionState::UnknowBegin);
    Play({MouseAt(SDL_MOUSEBUTTONUP, jump)});
    EXPECT_EQ(DrawnQuads(), 0u);

    // A tap away from the stick and the jump button only brings the controls back; the gestures
    // after it then repeat those of the mouse.
    Play({FingerAt(SDL_FINGERDOWN, {900, 500})});
    Play({FingerAt(SDL_FINGERUP, {900, 500})});
    EXPECT_EQ(DrawnQuads(), ControlQuads);
    Play({FingerAt(SDL_FINGERDOWN, knob)});
    Play({FingerAt(SDL_FINGERMOTION, knob + glm::vec2(40, 0))});
    EXPECT_GT(engine.Input().GetAxis("Horizontal"), 0.0f);
    Play({FingerAt(SDL_FINGERUP, knob + glm::vec2(40, 0))});
    Play({FingerAt(SDL_FINGERDOWN, jump)});
    Play({});
    EXPECT_TRUE(engine.Input().GetButton("Jump"));
    Play({FingerAt(SDL_FINGERUP, jump)});
}

}  // namespace
}  // namespace VoxelEngine
