/*
 * Checks how named actions reach the components that run them, and which image a touch lands on.
 * Pointer input goes through UiSystem: a test sets the mouse state, calls Update, and the event
 * system passes the press or release to the image under it, whose action lists then call RunAction
 * on a component of the target object. Door is that component here, and its record of run names is
 * what the tests compare. Two tests skip the pointer and call ActionList or EventSystem directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ActionList.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerActions.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

namespace Platform::Ui {
namespace {

// Knows the actions "Open" and "Close" and writes each one it runs.
class Door : public Component, public IActionReceiver {
public:
    std::vector<std::string> ran;

    // False means the name is not known here and leaves no trace in ran; the list's warning about
    // Paint below rests on that answer.
    bool RunAction(std::string_view action) override {
        if (action != "Open" && action != "Close") {
            return false;
        }
        ran.emplace_back(action);
        return true;
    }
};

class ActionBindingTest : public ::testing::Test {
protected:
    // Update is what delivers the event, so each change of the mouse gets its own.
    void Write(const glm::vec2& at, bool pressed) {
        ui.Pointers().Set(PointerInput::MouseId, at, pressed);
        ui.Update();
    }

    // The engine comes first because the initialisers below it use it, and members are built in
    // order of declaration.
    Engine engine;
    UiSystem ui{engine};
    Canvas& canvas = UiTree::AddCanvas(engine, "Canvas");
    Door& door = engine.CreateObject("Door").AddComponent<Door>();
};

TEST_F(ActionBindingTest, PressAndReleaseRunTheirActionsOnTheTarget) {
    Image& button = UiTree::AddImage(engine, "Button", canvas, {0, 0}, {100, 100});
    auto& actions = button.Object().AddComponent<PointerActions>();
    actions.OnPointerDownActions().Add(door.Object(), "Open");
    actions.OnPointerUpActions().Add(door.Object(), "Close");

    Write({50, 50}, true);
    EXPECT_EQ(door.ran, (std::vector<std::string>{"Open"}));
    // Released away from the button: the release still belongs to the press.
    Write({400, 400}, true);
    // This point lies far outside the button's 100 by 100 square, yet Close must run.
    Write({400, 400}, false);
    EXPECT_EQ(door.ran, (std::vector<std::string>{"Open", "Close"}));
}

TEST_F(ActionBindingTest, AClickRunsTheButtonsBoundActionsAfterItsHandlers) {
    Image& image = UiTree::AddImage(engine, "Button", canvas, {0, 0}, {100, 100});
    auto& button = image.Object().AddComponent<Button>();
    button.AddClickHandler([&] { door.ran.emplace_back("handler"); });
    button.OnClickActions().Add(door.Object(), "Open");

    Write({50, 50}, true);
    Write({50, 50}, false);
    EXPECT_EQ(door.ran, (std::vector<std::string>{"handler", "Open"}));
}

TEST_F(ActionBindingTest, UnknownActionsAndLostTargetsWarnAndTheRestStillRun) {
    SceneObject& gone = engine.CreateObject("Gone");
    gone.AddComponent<Door>();
    ActionList list;
    list.Add(door.Object(), "Paint");
    list.Add(gone, "Open");
    list.Add(door.Object(), "Close");
    // The list still holds its entry for the object when it goes; the frame that follows completes
    // the destruction before Invoke meets the entry.
    engine.Destroy(gone);
    engine.RunFrame(0.02f);

    const LogCapture log;
    list.Invoke();
    // Close is the last of three entries, so neither failure before it may end the run.
    EXPECT_EQ(door.ran, (std::vector<std::string>{"Close"}));
    EXPECT_TRUE(log.Contains("No component of Door runs the action Paint"));
    EXPECT_TRUE(log.Contains("Action Open has no target"));
}

TEST_F(ActionBindingTest, TouchesPassThroughTransparentPixelsOfAnAlphaTestedImage) {
    Image& back = UiTree::AddImage(engine, "Back", canvas, {0, 0}, {100, 100});
    Image& front = UiTree::AddImage(engine, "Front", canvas, {0, 0}, {100, 100});
    // 2 × 1 pixels: the left one clear, the right one opaque.
    auto texture = std::make_shared<Texture>(
        "Half", 2, 1, std::vector<std::uint8_t>{255, 255, 255, 0, 255, 255, 255, 255});
    front.SetSprite(std::make_shared<Sprite>("Half", texture));
    const std::vector<Canvas*> canvases{&canvas};

    // Without a threshold the whole rectangle counts, even where the picture is clear.
    EXPECT_EQ(EventSystem::Raycast(canvases, {25, 50}), &front);
    front.SetAlphaHitTestMinimumThreshold(0.1f);
    // x 25 of 100 falls in the left half, on the pixel with alpha 0, which is below 0.1, so the
    // touch reaches the image behind. x 75 falls on the opaque pixel and stays in front.
    EXPECT_EQ(EventSystem::Raycast(canvases, {25, 50}), &back);
    EXPECT_EQ(EventSystem::Raycast(canvases, {75, 50}), &front);
}

}  // namespace
}  // namespace Platform::Ui
