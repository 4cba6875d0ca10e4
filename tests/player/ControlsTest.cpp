/*
 * Drives the on-screen controls from pointer events to the virtual input they write. Small
 * builders assemble scenes as JSON, Build instantiates them and runs a frame, and Pointer hands
 * the UI system one press, move or release. The tests then read axes and buttons from the engine's
 * input, or the position, colour and activity of the objects. Pointer events are dispatched
 * without an engine frame, so tests that check button edges or fades run frames themselves.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <span>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"
#include "player/LongPressFeedBackController.h"
#include "player/PlayerComponents.h"
#include "player/VirtualJoystickController.h"

namespace VoxelEngine {
namespace {

using nlohmann::json;

// Five frames make 0.1 seconds, the unit in which the fade checks of the ring count.
constexpr float Frame = 0.02f;

// Both anchors get the same point, so sizeDelta is the plain size and does not stretch with the
// parent. With the default anchor and pivot, position is the offset of the lower left corner from
// the parent's.
json Rect(const glm::vec2& position, const glm::vec2& size, const glm::vec2& anchor = {0, 0},
          const glm::vec2& pivot = {0, 0}) {
    return {{"type", "Platform.Ui.RectTransform"},
            {"fields",
             {{"anchorMin", {anchor.x, anchor.y}},
              {"anchorMax", {anchor.x, anchor.y}},
              {"pivot", {pivot.x, pivot.y}},
              {"anchoredPosition", {position.x, position.y}},
              {"sizeDelta", {size.x, size.y}}}}};
}

json Image() {
    return {{"type", "Platform.Ui.Image"}};
}

json Component(const std::string& type, json fields = json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

// The name doubles as the id, so one string serves both Find and the references in component
// fields and call targets. Names must therefore be unique within a scene.
json Object(const std::string& name, json components, json children = json::array()) {
    return {{"name", name}, {"id", name}, {"components", components}, {"children", children}};
}

// A screen-space canvas holding the given children.
json Screen(json children) {
    return Object("Canvas",
                  {Component("Platform.Ui.RectTransform"), Component("Platform.Ui.Canvas"),
                   Component("Platform.Ui.CanvasRaycaster")},
                  std::move(children));
}

class ControlsTest : public ::testing::Test {
protected:
    // The templates name their component types by string, so the types have to be registered
    // before Build instantiates anything.
    ControlsTest() {
        Platform::Ui::RegisterUiComponents(engine.Registry());
        RegisterPlayerComponents(engine.Registry());
    }

    // The frame gives the new components a first update before a test sends them input.
    Platform::SceneObject& Build(json root) {
        Platform::SceneObject& object = engine.Instantiate(Platform::Template("Test", root));
        engine.RunFrame(Frame);
        return object;
    }
    // Dereferences the result at once, so the name must belong to an object that has been built.
    Platform::SceneObject& Find(const std::string& name) { return *engine.Find(name); }
    // Moves and presses the single pointer 0 and lets the UI react at once. No engine time passes,
    // so several calls in a row happen within the same frame.
    void Pointer(const glm::vec2& at, bool pressed) {
        ui.Pointers().Set(0, at, pressed);
        ui.Update();
    }
    Platform::VirtualInput& Input() { return engine.Input(); }

    Platform::Engine engine;
    // Holds on to the engine, so it must be declared after it: it is then built later and
    // destroyed first.
    Platform::Ui::UiSystem ui{engine};
};

// Drag and knob use different units on purpose: on a scaled canvas the same movement has different
// numbers in pixels and in canvas units.
struct StickCase {
    glm::vec2 drag;  // pixels
    glm::vec2 knob;  // canvas units
    float horizontal;
    float vertical;
};

// A frame around (200, 200) and a knob 100 units wide at its centre: a reach of 50 units.
json StickScreen() {
    // The frame spans 150 to 250 on both axes. The knob is anchored and pivoted at its middle, so
    // its anchored position is (0, 0) at rest and equals its offset while dragged.
    return Screen({Object(
        "Frame", {Rect({150, 150}, {100, 100})},
        {Object("Knob",
                {Rect({0, 0}, {100, 100}, {0.5f, 0.5f}, {0.5f, 0.5f}), Image(),
                 Component("VoxelEngine.VirtualJoystickController", {{"_image", "Knob"}})})})});
}

class StickTest : public ControlsTest {
protected:
    // Each case presses the knob at its centre on the screen, drags it and releases it.
    void Drag(const glm::vec2& centre, std::span<const StickCase> cases) {
        const auto& knob = *Find("Knob").GetComponent<Platform::Ui::RectTransform>();
        for (const StickCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
            Pointer(centre, true);
            // A second pressed position is a drag. The axes are checked with no frame in between,
            // so the stick has to write them while it handles the event.
            Pointer(centre + c.drag, true);
            EXPECT_FLOAT_EQ(knob.AnchoredPosition().x, c.knob.x);
            EXPECT_FLOAT_EQ(knob.AnchoredPosition().y, c.knob.y);
            EXPECT_FLOAT_EQ(Input().GetAxis("Horizontal"), c.horizontal);
            EXPECT_FLOAT_EQ(Input().GetAxis("Vertical"), c.vertical);
            Pointer(centre + c.drag, false);
            // Releasing recentres the knob and zeroes the axis, which also gives the next case a
            // clean start.
            EXPECT_EQ(knob.AnchoredPosition(), glm::vec2(0, 0));
            EXPECT_EQ(Input().GetAxis("Horizontal"), 0.0f);
        }
    }
};

TEST_F(StickTest, LimitsTheKnobAndWritesTheMovementAxes) {
    // An axis is the knob's offset divided by the reach of 50. A drag of 300 is cut to 50 and
    // gives 1; (-10.7, 25) becomes (-10, 25) and gives -10 / 50 = -0.2 and 25 / 50 = 0.5.
    const StickCase cases[] = {
        {{300, 0}, {50, 0}, 1.0f, 0.0f},
        // Offsets are truncated to whole pixels first.
        {{-10.7f, 25}, {-10, 25}, -0.2f, 0.5f},
        {{0, -80}, {0, -50}, 0.0f, -1.0f},
    };
    Build(StickScreen());
    auto& stick = *Find("Knob").GetComponent<VirtualJoystickController>();
    int drops = 0;
    stick.Dropped.Add([&] { ++drops; });
    Drag({200, 200}, cases);
    EXPECT_EQ(drops, 3);
    // The axes live only as long as the stick. The frame lets the destruction take effect, after
    // which the reference is dead.
    engine.Destroy(stick.Object());
    engine.RunFrame(Frame);
    EXPECT_FALSE(Input().AxisExists("Horizontal"));
}

// On a screen half the reference width the stick is half as large, and so is its reach: the
// knob follows the pointer and the axes reach 1 at the knob's edge.
TEST_F(StickTest, ReachesTheEdgeOfItsKnobOnAScaledCanvas) {
    // One pixel is two canvas units here: (-5, 10) moves the knob to (-10, 20), which over the
    // reach of 50 gives -0.2 and 0.4. A drag of 25 pixels already reaches the edge.
    const StickCase cases[] = {
        {{25, 0}, {50, 0}, 1.0f, 0.0f},
        {{-5, 10}, {-10, 20}, -0.2f, 0.4f},
        {{0, -300}, {0, -50}, 0.0f, -1.0f},
    };
    ui.SetScreenSize({400, 300});
    json screen = StickScreen();
    // Screen returns the canvas object itself, so the scaler joins the canvas's own components.
    screen["components"].push_back(
        Component("Platform.Ui.CanvasScaler", {{"referenceResolution", {800, 600}}}));
    Build(screen);
    ui.Update();
    Drag({100, 100}, cases);  // (200, 200) in canvas units
}

// Builds a 50 by 50 button that calls `action` on `target`. An empty `down` leaves out the press
// entry altogether, so such a button reacts to its release alone.
json Button(const std::string& name, const glm::vec2& at, const std::string& target,
            const std::string& down, const std::string& up) {
    auto calls = [&](const std::string& action) {
        // The extra pair of braces makes `calls` an array with one object; with one pair fewer it
        // would become the object itself.
        return json{{"calls", {{{"target", target}, {"action", action}}}}};
    };
    json actions = json::object();
    if (!down.empty()) {
        actions["onPointerDown"] = calls(down);
    }
    actions["onPointerUp"] = calls(up);
    return Object(name,
                  {Rect(at, {50, 50}), Image(), Component("Platform.Ui.PointerActions", actions)});
}

TEST_F(ControlsTest, ThePanelsPressTheirButtonsAndSwitchBetweenJumpingAndFlying) {
    // Each panel names the other as the one to switch to, and their buttons share the same two
    // spots. Which button a press reaches thus depends on the active panel.
    Build(Screen(
        {Object("JumpPanel",
                {Component("VoxelEngine.JumpButtonHandler", {{"_flyMode", "FlyPanel"}})},
                {Button("JumpButton", {0, 0}, "JumpPanel", "SetDownState", "SetUpState"),
                 Button("FlyEnableButton", {100, 0}, "JumpPanel", "", "FlyEnable")}),
         Object("FlyPanel",
                {Component("VoxelEngine.FlyButtonHandler", {{"_jumpMode", "JumpPanel"}})},
                {Button("UpButton", {0, 0}, "FlyPanel", "SetAscendDownState", "SetAscendUpState"),
                 Button("JumpEnableButton", {100, 0}, "FlyPanel", "", "JumpEnable")})}));
    Platform::SceneObject& jumpPanel = Find("JumpPanel");
    Platform::SceneObject& flyPanel = Find("FlyPanel");
    // Both panels are active during the frame that Build runs; the fly panel is switched off only
    // afterwards.
    flyPanel.SetActive(false);
    engine.RunFrame(Frame);

    Pointer({25, 25}, true);
    engine.RunFrame(Frame);
    EXPECT_TRUE(Input().GetButtonDown("Jump"));
    Pointer({25, 25}, false);
    engine.RunFrame(Frame);
    EXPECT_TRUE(Input().GetButtonUp("Jump"));

    // Press and release fall into the same frame. The press calls nothing, as this button has no
    // down action; the release does the switching.
    Pointer({125, 25}, true);
    Pointer({125, 25}, false);
    engine.RunFrame(Frame);
    EXPECT_TRUE(Input().GetButtonUp("FlyEnable"));
    EXPECT_FALSE(jumpPanel.ActiveInHierarchy());
    ASSERT_TRUE(flyPanel.ActiveInHierarchy());

    // The same spot now holds the rise button of the fly panel.
    Pointer({25, 25}, true);
    engine.RunFrame(Frame);
    EXPECT_TRUE(Input().GetButton("FlyUp"));
    EXPECT_FALSE(Input().GetButton("Jump"));
    // Lets go of the rise button before tapping the other one, so that the later check on FlyUp
    // sees a real release.
    Pointer({25, 25}, false);
    Pointer({125, 25}, true);
    Pointer({125, 25}, false);
    engine.RunFrame(Frame);
    EXPECT_FALSE(Input().GetButton("FlyUp"));
    EXPECT_TRUE(Input().GetButtonUp("JumpEnable"));
    EXPECT_TRUE(jumpPanel.ActiveInHierarchy());
    EXPECT_FALSE(flyPanel.ActiveInHierarchy());
}

// A ring with an outer and an inner image, built in the constructor. The base constructor has
// registered the components by then, and the pointers stay good while the engine keeps the
// objects.
class RingTest : public ControlsTest {
protected:
    RingTest() {
        Build(Screen(
            {Object("Ring",
                    {Rect({0, 0}, {80, 80}, {0.5f, 0.5f}, {0.5f, 0.5f}),
                     Component("VoxelEngine.LongPressFeedBackController",
                               {{"_outerCircleImage", "Outer"}, {"_innerCircleImage", "Inner"}})},
                    {Object("Outer", {Rect({0, 0}, {80, 80}), Image()}),
                     Object("Inner", {Rect({0, 0}, {80, 80}), Image()})})}));
        ring = Find("Ring").GetComponent<LongPressFeedBackController>();
        outer = Find("Outer").GetComponent<Platform::Ui::Image>();
    }
    float Alpha() { return outer->Color().a; }
    // Asks for activity, not alpha: a hidden ring turns transparent at once but stays active until
    // its fade has run out.
    bool Shown() { return ring->Object().ActiveInHierarchy(); }

    LongPressFeedBackController* ring = nullptr;
    Platform::Ui::Image* outer = nullptr;
};

TEST_F(RingTest, ShowFadesInUnderTheFingerAndHideFadesOutThenDeactivates) {
    ui.SetScreenSize({800, 600});
    ring->Show({500, 400});
    const auto& rect = *Find("Ring").GetComponent<Platform::Ui::RectTransform>();
    // The ring is anchored at the middle of the screen, (400, 300), so Show has to turn the screen
    // point into an offset of (100, 100).
    EXPECT_EQ(rect.ScreenRect().Center(), glm::vec2(500, 400));
    // The inner circle shows progress by its scale: it starts at nothing and a progress of 0.25
    // scales it to 0.25.
    EXPECT_EQ(Find("Inner").GetTransform().LocalScale(), glm::vec3(0));
    EXPECT_EQ(Alpha(), 0.0f);
    engine.RunFrames(5, Frame);
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);

    ring->UpdateProgress(0.25f);
    EXPECT_EQ(Find("Inner").GetTransform().LocalScale(), glm::vec3(0.25f));

    // Hidden at alpha 0.5: transparent at once, gone after the remaining 0.05 seconds.
    ring->Hide();
    EXPECT_EQ(Alpha(), 0.0f);
    // Two frames are 0.04 seconds, just short of the 0.05; two more make 0.08 and pass it.
    engine.RunFrames(2, Frame);
    EXPECT_TRUE(Shown());
    engine.RunFrames(2, Frame);
    EXPECT_FALSE(Shown());
}

TEST_F(RingTest, ANewShowCancelsTheFadeOfAHide) {
    ring->Show({100, 100});
    engine.RunFrames(5, Frame);
    ring->Hide();
    ring->Show({100, 100});
    // The ten frames last 0.2 seconds, far beyond the 0.05 that a hide from alpha 0.5 takes. A
    // fade left running would have deactivated the ring by now.
    engine.RunFrames(10, Frame);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
}

}  // namespace
}  // namespace VoxelEngine
