/*
 * Drives the interface's pointer handling with made-up pointer states and checks which objects
 * hear which events, and in which order. Handlers placed on images write a line for each event
 * into one log owned by the fixture. A test sets a pointer, runs an interface update and then
 * takes the log, which also empties it, so each expectation covers just the events since the one
 * before. Objects under the pointer are chosen by canvas order, stacking and parentage, and the
 * tests build small trees to tell these apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRaycaster.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

namespace Platform::Ui {
namespace {

// Writes every pointer event it hears into a shared log.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : _log(log) {}

    void OnPointerDown(const PointerEventData& event) override { Write("down", event); }
    void OnDrag(const PointerEventData& event) override {
        Write("drag " + std::to_string(static_cast<int>(event.delta.x)) + "," +
                  std::to_string(static_cast<int>(event.delta.y)),
              event);
    }
    void OnPointerUp(const PointerEventData& event) override { Write("up", event); }
    void OnPointerClick(const PointerEventData& event) override { Write("click", event); }

private:
    // A line is the object's name, the event and the pointer's id, so a mouse press on Front reads
    // "Front down #-1". With the name in it, one log shows the order of events across several
    // objects.
    void Write(const std::string& what, const PointerEventData& event) {
        _log.push_back(Object().Name() + " " + what + " #" + std::to_string(event.pointerId));
    }

    std::vector<std::string>& _log;
};

// Hears the begin and end of drags and the wheel, beside the other events.
class DragRecorder : public Recorder,
                     public IBeginDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
public:
    // The base class keeps its reference private, so this one holds a second reference to the same
    // log. Both kinds of line land there in the order they were heard.
    explicit DragRecorder(std::vector<std::string>& log) : Recorder(log), _log(log) {}

    void OnBeginDrag(const PointerEventData& event) override {
        _log.push_back(Object().Name() + " begin at " +
                       std::to_string(static_cast<int>(event.position.x)));
    }
    void OnEndDrag(const PointerEventData&) override { _log.push_back(Object().Name() + " end"); }
    void OnScroll(const PointerEventData& event) override {
        _log.push_back(Object().Name() + " scroll " +
                       std::to_string(static_cast<int>(event.scrollDelta.y)));
    }

private:
    std::vector<std::string>& _log;
};

class EventSystemTest : public ::testing::Test {
protected:
    // The recorder is what makes the image a handler; an image from UiTree::AddImage alone hears
    // nothing. Later targets under the same parent lie on top of earlier ones, which the tests use
    // to stack them.
    Image& AddTarget(Component& parent, const std::string& name, const glm::vec2& position,
                     const glm::vec2& size) {
        Image& image = UiTree::AddImage(engine, name, parent, position, size);
        image.Object().AddComponent<Recorder>(log);
        return image;
    }

    void Press(const glm::vec2& at, int id = PointerInput::MouseId) { Write(id, at, true); }
    void Release(const glm::vec2& at, int id = PointerInput::MouseId) { Write(id, at, false); }
    void Tap(const glm::vec2& at) {
        Press(at);
        Release(at);
    }
    // One call stands for one frame of input: the state is set, then a single update turns it into
    // events. Calling it again with pressed still true holds or moves the pointer, while a change
    // of pressed makes a down or an up.
    void Write(int id, const glm::vec2& at, bool pressed) {
        ui.Pointers().Set(id, at, pressed);
        ui.Update();
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // The interface and the canvas are built from the engine, so it must stay declared before
    // them.
    Engine engine;
    UiSystem ui{engine};
    std::vector<std::string> log;
    Canvas& canvas = UiTree::AddCanvas(engine, "Canvas");
};

TEST_F(EventSystemTest, TheTopmostTargetTakesThePress) {
    AddTarget(canvas, "Back", {0, 0}, {200, 200});
    AddTarget(canvas, "Front", {100, 100}, {200, 200});
    Tap({150, 150});
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"Front down #-1", "Front up #-1", "Front click #-1"}));
    Tap({50, 50});
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"Back down #-1", "Back up #-1", "Back click #-1"}));
    Tap({500, 500});
    EXPECT_TRUE(TakeLog().empty());

    // A later canvas with a lower sorting order lies underneath, whatever its creation order.
    Canvas& low = UiTree::AddCanvas(engine, "Low", -1);
    AddTarget(low, "Under", {0, 0}, {800, 600});
    Canvas& high = UiTree::AddCanvas(engine, "High", 2);
    AddTarget(high, "Over", {120, 120}, {20, 20});
    // Over spans 120 to 140, so this point misses it and Front is the next one below. The point
    // 130, 130 is inside it, and 700, 500 is covered by Under alone.
    Tap({150, 150});
    EXPECT_EQ(TakeLog()[0], "Front down #-1");
    Tap({130, 130});
    EXPECT_EQ(TakeLog()[0], "Over down #-1");
    Tap({700, 500});
    EXPECT_EQ(TakeLog()[0], "Under down #-1");

    // A canvas takes pointers only through its raycaster.
    high.Object().GetComponent<CanvasRaycaster>()->SetEnabled(false);
    Tap({130, 130});
    EXPECT_EQ(TakeLog()[0], "Front down #-1");
}

TEST_F(EventSystemTest, EventsBubbleUpToTheNearestHandlerAndGraphicsWithoutOneSwallowThem) {
    Image& panel = AddTarget(canvas, "Panel", {0, 0}, {400, 400});
    // The icon has no handler of its own, so a touch that lands on it goes up to its parent, the
    // panel.
    UiTree::AddImage(engine, "Icon", panel, {10, 10}, {50, 50});
    Tap({20, 20});
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"Panel down #-1", "Panel up #-1", "Panel click #-1"}));

    AddTarget(canvas, "Background", {0, 0}, {800, 600});
    UiTree::AddImage(engine, "Cover", canvas, {500, 0}, {300, 600});
    Tap({600, 300});
    EXPECT_TRUE(TakeLog().empty()) << "the cover takes the touch though it has no handler";

    UiTree::AddImage(engine, "Glass", canvas, {0, 0}, {800, 600}).SetRaycastTarget(false);
    // The point is right of Panel, which ends at 400, and left of Cover, which starts at 500, so
    // only Glass lies above Background here.
    Tap({450, 300});
    EXPECT_EQ(TakeLog()[0], "Background down #-1");
}

TEST_F(EventSystemTest, CanvasGroupsThatDoNotBlockLetTouchesThrough) {
    AddTarget(canvas, "World", {0, 0}, {800, 600});
    RectTransform& panel = UiTree::AddRect(engine, "Panel", canvas, {100, 100}, {400, 400});
    auto& group = panel.Object().AddComponent<CanvasGroup>();
    Image& button = AddTarget(panel, "Button", {10, 10}, {100, 50});
    const glm::vec2 onButton = button.GetRectTransform()->ScreenRect().Center();

    struct Case {
        const char* name;
        float alpha;
        bool blocks;
        bool enabled;
        const char* receiver;
    };
    const Case cases[] = {
        {"blocking", 1, true, true, "Button"},
        {"not blocking", 1, false, true, "World"},
        {"invisible but blocking", 0, true, true, "Button"},
        {"disabled group", 1, false, false, "Button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the group, so each sets all three properties anew. Alpha plays no part
        // in what takes a touch, and a disabled group's blocking flag is ignored, which leaves
        // Button hit.
        group.SetAlpha(c.alpha);
        group.SetBlocksRaycasts(c.blocks);
        group.SetEnabled(c.enabled);
        Tap(onButton);
        const auto events = TakeLog();
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0], std::string(c.receiver) + " down #-1");
    }
}

TEST_F(EventSystemTest, AButtonThatIsNotInteractableTakesTheTouchButDoesNotClick) {
    AddTarget(canvas, "World", {0, 0}, {800, 600});
    RectTransform& panel = UiTree::AddRect(engine, "Panel", canvas, {0, 0}, {400, 400});
    auto& group = panel.Object().AddComponent<CanvasGroup>();
    Image& image = UiTree::AddImage(engine, "Button", panel, {10, 10}, {100, 50});
    auto& button = image.Object().AddComponent<Button>();
    int clicks = 0;
    button.AddClickHandler([&] { ++clicks; });
    const glm::vec2 onButton{50, 30};

    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    EXPECT_EQ(button.CurrentState(), Button::State::Disabled);
    // World lies behind the button at this point. The unchanged count together with the empty log
    // shows that the disabled button still takes the touch.
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(TakeLog().empty()) << "the world behind hears nothing";

    button.SetInteractable(true);
    group.SetInteractable(false);
    // The button's own flag is true again here; the group above it is enough to make it not
    // interactable.
    EXPECT_FALSE(button.IsInteractable());
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(TakeLog().empty());

    group.SetInteractable(true);
    Tap(onButton);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, APressFollowsItsPointerThroughDragsUntilTheRelease) {
    AddTarget(canvas, "Stick", {0, 0}, {100, 100});
    AddTarget(canvas, "Other", {300, 0}, {100, 100});
    Press({50, 50});
    // Each delta is measured from the previous update: 60 - 50 and 45 - 50 give 10,-5, then 350 -
    // 60 and 50 - 45 give 290,5. The repeated position has no movement and logs no drag. Stick
    // goes on hearing the pointer over Other because the press began on it.
    Write(PointerInput::MouseId, {60, 45}, true);
    Write(PointerInput::MouseId, {60, 45}, true);
    Write(PointerInput::MouseId, {350, 50}, true);
    Release({350, 50});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Stick down #-1", "Stick drag 10,-5 #-1",
                                                   "Stick drag 290,5 #-1", "Stick up #-1"}))
        << "no click when released over another target";

    // Two fingers at once, and a finger lifted without a release.
    Press({50, 50}, 0);
    Press({350, 50}, 1);
    Write(1, {340, 50}, true);
    // Removing a pointer that is down counts as a release where it last was, so Stick gets its up
    // and its click. Finger 1 keeps its own press meanwhile.
    ui.Pointers().Remove(0);
    ui.Update();
    Release({340, 50}, 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Stick down #0", "Other down #1", "Other drag -10,0 #1", "Stick up #0",
                             "Stick click #0", "Other up #1", "Other click #1"}));
}

TEST_F(EventSystemTest, ADragBeginsPastTheThresholdEndsAtTheReleaseAndDoesNotClick) {
    Image& list = UiTree::AddImage(engine, "List", canvas, {0, 0}, {400, 100});
    list.Object().AddComponent<DragRecorder>(log);
    AddTarget(list, "Cell", {0, 0}, {100, 100});
    Press({50, 50});
    // Five pixels from the press are too few to begin a drag, the eleven of the next step are
    // enough. Plain drag events do not wait for that, and at 61 the begin comes before the drag of
    // the same update.
    Write(PointerInput::MouseId, {55, 50}, true);
    Write(PointerInput::MouseId, {61, 50}, true);
    Write(PointerInput::MouseId, {80, 50}, true);
    Release({80, 50});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Cell down #-1", "Cell drag 5,0 #-1", "List begin at 61",
                             "Cell drag 6,0 #-1", "Cell drag 19,0 #-1", "Cell up #-1", "List end"}))
        << "the cell's own drag handler drags; the list's begin and end are for the list, "
           "and a drag that began does not click";

    Tap({50, 50});
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"Cell down #-1", "Cell up #-1", "Cell click #-1"}));
}

TEST_F(EventSystemTest, TheWheelGoesOnceToTheScrollHandlerUnderTheMouse) {
    Image& list = UiTree::AddImage(engine, "List", canvas, {0, 0}, {400, 100});
    list.Object().AddComponent<DragRecorder>(log);
    AddTarget(list, "Cell", {0, 0}, {100, 100});
    // Scrolls gathered before an update add up, -1 and -2 to -3, and that update uses them up, so
    // the second one sends nothing. Cell has no scroll handler, so the wheel goes on to List. At x
    // 500 the mouse is right of List, which ends at 400.
    ui.Pointers().Scroll({50, 50}, {0, -1});
    ui.Pointers().Scroll({50, 50}, {0, -2});
    ui.Update();
    ui.Update();
    ui.Pointers().Scroll({500, 50}, {0, 1});
    ui.Update();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"List scroll -3"}));
}

TEST_F(EventSystemTest, AHandlerDestroyedDuringAPressHearsNothingMore) {
    Image& target = AddTarget(canvas, "Target", {0, 0}, {100, 100});
    Press({50, 50});
    engine.Destroy(target.Object());
    // A frame runs between the destruction and the release, so the pointer still holds a press
    // whose target is gone.
    engine.RunFrame(0.016f);
    Release({50, 50});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Target down #-1"}));
    EXPECT_FALSE(ui.IsOverInterface({50, 50}));
}

}  // namespace
}  // namespace Platform::Ui
