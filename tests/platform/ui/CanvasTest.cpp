/*
 * Checks which canvases an engine counts as roots and in what order it lists them. Each test
 * builds canvases, changes or destroys some, and compares the names returned by Roots, which asks
 * Canvas::RootCanvases anew at every call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTree.h"

namespace Platform::Ui {
namespace {

class RootCanvasesTest : public ::testing::Test {
protected:
    std::vector<std::string> Roots() {
        // A null left in place would reach the loop below, which dereferences each entry.
        std::vector<Canvas*> canvases{nullptr};  // filled afresh, not appended to
        Canvas::RootCanvases(engine, canvases);
        std::vector<std::string> names;
        for (const Canvas* canvas : canvases) {
            names.push_back(canvas->Object().Name());
        }
        return names;
    }

    Engine engine;
};

TEST_F(RootCanvasesTest, GoBySortingOrderThenCreationEvenAfterBeingSwitchedOffAndOn) {
    Canvas& first = UiTree::AddCanvas(engine, "First", 0);
    UiTree::AddCanvas(engine, "Second", 0);
    UiTree::AddCanvas(engine, "Back", -1);
    Canvas& front = UiTree::AddCanvas(engine, "Front", 2);
    front.Object().SetActive(false);
    first.SetEnabled(false);
    // An inactive object and a disabled component both keep a canvas off the list.
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Back", "Second"}));

    front.Object().SetActive(true);
    first.SetEnabled(true);
    // First was enabled again after Second, yet stands before it: creation decides the tie at
    // order 0, not the moment of enabling.
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Back", "First", "Second", "Front"}));
    front.SetSortingOrder(-5);
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Front", "Back", "First", "Second"}));
}

TEST_F(RootCanvasesTest, LeaveOutNestedCanvasesDestroyedOnesAndThoseOfOtherEngines) {
    Canvas& outer = UiTree::AddCanvas(engine, "Outer");
    RectTransform& panel = UiTree::AddRect(engine, "Panel", outer, {0, 0}, {10, 10});
    // Its parent chain leads through the panel to Outer, so it is no root.
    engine.CreateObject("Inner", &panel.GetTransform()).AddComponent<Canvas>();
    Canvas& doomed = UiTree::AddCanvas(engine, "Doomed");
    Canvas& removed = UiTree::AddCanvas(engine, "Removed");
    {
        Engine other;
        UiTree::AddCanvas(other, "Elsewhere");
        // One call destroys the whole object, the next just the canvas component; both canvases
        // must be gone from the list before the frame ends.
        engine.Destroy(doomed.Object());
        engine.Destroy(removed);
        EXPECT_EQ(Roots(), std::vector<std::string>{"Outer"}) << "destroyed at the frame's end";
    }
    engine.RunFrame(0.0f);
    EXPECT_EQ(Roots(), std::vector<std::string>{"Outer"});
}

}  // namespace
}  // namespace Platform::Ui
