/*
 * Checks which callbacks an engine sends to components, and in what order, as objects are
 * activated, disabled, reparented and destroyed, and how frame time turns into physics steps and
 * game time. The first test walks a table: each scenario gets a new World, runs its steps on it in
 * order and compares the events of every step with an expected list. The other tests build their
 * own engine. Recorder::Take hands over the events since the previous call and empties the log, so
 * an event left unread turns up in the next comparison.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "support/RecordingComponent.h"

namespace Platform {
namespace {

using Testing::Recorder;
using Testing::RecordingComponent;
using Events = std::vector<std::string>;

// A frame of 0.02 s runs exactly one physics step.
constexpr float Frame = 0.02f;
// Must stay above Scenarios: globals in one file are initialised in order of definition, and the
// table copies this list while it is being built.
const Events FullFrame = {"a.FixedUpdate", "a.Update", "a.LateUpdate"};

// The first list is a by-value copy that is extended and returned, so FullFrame itself never
// changes. Concat({"a.Start"}, FullFrame) gives a.Start, a.FixedUpdate, a.Update, a.LateUpdate.
Events Concat(Events first, const Events& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct World {
    Recorder recorder;  // outlives the engine, which records while it tears down
    Engine engine;
    // Neither pointer owns anything. CreateObject has to run before Add, which dereferences object
    // without a check.
    SceneObject* object = nullptr;
    RecordingComponent* component = nullptr;

    void Add(bool enabled) {
        auto created = std::make_unique<RecordingComponent>(recorder, "a");
        // Set before the component is attached: a disabled one then records a.Create alone, while
        // disabling it after attaching records a.Enable and a.Disable too.
        created->SetEnabled(enabled);
        component = &static_cast<RecordingComponent&>(object->AddComponent(std::move(created)));
    }
};

// An action with the events it alone causes; an empty list asserts that nothing is called.
struct Step {
    std::function<void(World&)> action;
    Events expected;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// The active state is set while the object has no components, so this step records nothing itself.
void CreateObject(World& w, bool active) {
    w.object = &w.engine.CreateObject("object");
    w.object->SetActive(active);
}

// The comma operator runs the calls in a lambda from left to right, so their events are checked
// together as one step. The rules the table pins down: Create comes once, when the object is first
// active, even if the component is disabled; Start waits for the first frame in which the
// component is enabled; Disable comes only to a component that was enabled; and Destroy is
// recorded in the next RunFrame, not in the call to Engine::Destroy.
const std::vector<Scenario> Scenarios = {
    {"active and enabled",
     {{[](World& w) { CreateObject(w, true), w.Add(true); }, {"a.Create", "a.Enable"}},
      {[](World& w) { w.engine.RunFrame(Frame); }, Concat({"a.Start"}, FullFrame)},
      {[](World& w) { w.engine.RunFrame(Frame); }, FullFrame}}},
    {"inactive object, activated later",
     {{[](World& w) { CreateObject(w, false), w.Add(true); }, {}},
      {[](World& w) { w.engine.RunFrame(Frame); }, {}},
      {[](World& w) { w.object->SetActive(true); }, {"a.Create", "a.Enable"}},
      {[](World& w) { w.engine.RunFrame(Frame); }, Concat({"a.Start"}, FullFrame)}}},
    {"disabled component, enabled later",
     {{[](World& w) { CreateObject(w, true), w.Add(false); }, {"a.Create"}},
      {[](World& w) { w.engine.RunFrame(Frame); }, {}},
      {[](World& w) { w.component->SetEnabled(true); }, {"a.Enable"}},
      {[](World& w) { w.engine.RunFrame(Frame); }, Concat({"a.Start"}, FullFrame)}}},
    {"deactivated and activated again: no second create or start",
     {{[](World& w) { CreateObject(w, true), w.Add(true), w.engine.RunFrame(Frame); },
       Concat({"a.Create", "a.Enable", "a.Start"}, FullFrame)},
      {[](World& w) { w.object->SetActive(false); }, {"a.Disable"}},
      {[](World& w) { w.engine.RunFrame(Frame); }, {}},
      {[](World& w) { w.object->SetActive(true); }, {"a.Enable"}},
      {[](World& w) { w.engine.RunFrame(Frame); }, FullFrame}}},
    {"disabled before its first frame: start waits until enabled",
     {{[](World& w) { CreateObject(w, true), w.Add(true), w.component->SetEnabled(false); },
       {"a.Create", "a.Enable", "a.Disable"}},
      {[](World& w) { w.engine.RunFrame(Frame); }, {}},
      {[](World& w) { w.component->SetEnabled(true), w.engine.RunFrame(Frame); },
       Concat({"a.Enable", "a.Start"}, FullFrame)}}},
    {"destroyed between frames",
     {{[](World& w) { CreateObject(w, true), w.Add(true), w.engine.RunFrame(Frame); },
       Concat({"a.Create", "a.Enable", "a.Start"}, FullFrame)},
      {[](World& w) { w.engine.Destroy(*w.object); }, {}},
      {[](World& w) { w.engine.RunFrame(Frame); }, {"a.Disable", "a.Destroy"}},
      {[](World& w) { w.engine.RunFrame(Frame); }, {}}}},
    {"never activated, destroyed: no callbacks",
     {{[](World& w) { CreateObject(w, false), w.Add(true), w.engine.Destroy(*w.object); }, {}},
      {[](World& w) { w.engine.RunFrame(Frame); }, {}}}},
    {"disabled, destroyed: destroy without disable",
     {{[](World& w) { CreateObject(w, true), w.Add(false), w.engine.Destroy(*w.component); },
       {"a.Create"}},
      {[](World& w) { w.engine.RunFrame(Frame); }, {"a.Destroy"}}}},
    {"app pause reaches started components",
     {{[](World& w) { CreateObject(w, true), w.Add(true), w.engine.RunFrame(Frame); },
       Concat({"a.Create", "a.Enable", "a.Start"}, FullFrame)},
      {[](World& w) { w.engine.SetAppPaused(true), w.engine.SetAppPaused(false); },
       {"a.Pause", "a.Resume"}}}},
};

TEST(Lifecycle, CallbackOrderScenarios) {
    for (const Scenario& scenario : Scenarios) {
        SCOPED_TRACE(scenario.name);
        // A new world for each scenario, so no object or unread event carries over from the one
        // before.
        World world;
        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            // All steps share one check, so the scenario name and step index are what tell
            // failures apart.
            SCOPED_TRACE("step " + std::to_string(i));
            scenario.steps[i].action(world);
            EXPECT_EQ(world.recorder.Take(), scenario.steps[i].expected);
        }
    }
}

// Destroys another object from its frame update.
class Destroyer : public Component {
public:
    // Must be set before the first frame, because OnUpdate dereferences it.
    SceneObject* target = nullptr;

protected:
    void OnUpdate() override { GetEngine().Destroy(*target); }
};

// The destroyer updates before the victim, so the victim and its child have had Start and
// FixedUpdate but get neither Update nor LateUpdate in that frame.
TEST(Lifecycle, DestroyedDuringAFrameGetsNoMoreCallbacksAndGoesAtTheEnd) {
    Recorder recorder;
    Engine engine;
    SceneObject& destroyer = engine.CreateObject("destroyer");
    SceneObject& victim = engine.CreateObject("victim");
    SceneObject& child = engine.CreateObject("child", &victim.GetTransform());
    destroyer.AddComponent<Destroyer>().target = &victim;
    victim.AddComponent<RecordingComponent>(recorder, "victim");
    child.AddComponent<RecordingComponent>(recorder, "child");
    // The handles turn false once their objects are gone. The plain references dangle by then and
    // must not be used after RunFrame.
    Handle<SceneObject> victimHandle(&victim);
    Handle<SceneObject> childHandle(&child);
    // Drops the Create and Enable events of the setup, so the list below begins with Start.
    recorder.Take();

    engine.renderStage = [&] {
        EXPECT_TRUE(victimHandle) << "still there until the end of the frame";
        EXPECT_TRUE(victim.IsDestroying());
    };
    engine.RunFrame(Frame);

    EXPECT_EQ(recorder.Take(),
              (Events{"victim.Start", "child.Start", "victim.FixedUpdate", "child.FixedUpdate",
                      "victim.Disable", "victim.Destroy", "child.Disable", "child.Destroy"}));
    EXPECT_FALSE(victimHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(engine.Find("victim"), nullptr);
    EXPECT_NE(engine.Find("destroyer"), nullptr);
}

TEST(Lifecycle, ActivationReachesChildrenParentFirst) {
    Recorder recorder;
    Engine engine;
    SceneObject& parent = engine.CreateObject("parent");
    // Done before any component is added, so Create is still due when the parent is activated
    // below. Each object then gets Create and Enable as a pair, the parent's pair first.
    parent.SetActive(false);
    SceneObject& child = engine.CreateObject("child", &parent.GetTransform());
    SceneObject& inactiveChild = engine.CreateObject("inactive", &parent.GetTransform());
    inactiveChild.SetActive(false);
    parent.AddComponent<RecordingComponent>(recorder, "parent");
    child.AddComponent<RecordingComponent>(recorder, "child");
    inactiveChild.AddComponent<RecordingComponent>(recorder, "inactive");
    // ActiveSelf is the object's own flag; ActiveInHierarchy also depends on the ancestors.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_EQ(recorder.Take(),
              (Events{"parent.Create", "parent.Enable", "child.Create", "child.Enable"}));
    EXPECT_FALSE(inactiveChild.ActiveInHierarchy());

    parent.SetActive(false);
    EXPECT_EQ(recorder.Take(), (Events{"parent.Disable", "child.Disable"}));
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    Recorder recorder;
    Engine engine;
    SceneObject& inactive = engine.CreateObject("inactive");
    inactive.SetActive(false);
    SceneObject& object = engine.CreateObject("object");
    object.AddComponent<RecordingComponent>(recorder, "a");
    recorder.Take();

    // The object's own flag is untouched: the move alone disables it, and moving it back to the
    // root enables it without a second Create.
    object.GetTransform().SetParent(&inactive.GetTransform());
    EXPECT_EQ(recorder.Take(), (Events{"a.Disable"}));
    object.GetTransform().SetParent(nullptr);
    EXPECT_EQ(recorder.Take(), (Events{"a.Enable"}));
}

TEST(Lifecycle, FixedStepsFollowGameTime) {
    struct Case {
        float fixed;
        float timeScale;
        std::vector<float> frames;
        int expectedSteps;
    };
    // Frame time is multiplied by the scale, and what does not fill a step is carried on. Three
    // frames of 0.01 s make one step with 0.01 s left over; 0.05 s makes two; 0.02 s at scale 2
    // counts as 0.04 s and makes two; 1/3 s holds 16 whole steps of 0.02 s.
    const Case cases[] = {
        {0.02f, 1.0f, {0.01f, 0.01f, 0.01f}, 1},
        {0.02f, 1.0f, {0.05f}, 2},
        {0.02f, 0.0f, {0.05f, 0.05f}, 0},
        {0.02f, 2.0f, {0.02f}, 2},
        {0.02f, 1.0f, {2.0f}, 16},  // capped at the longest frame of 1/3 s
    };
    for (const Case& c : cases) {
        Engine engine;
        engine.SetFixedDeltaTime(c.fixed);
        engine.SetTimeScale(c.timeScale);
        int steps = 0;
        engine.physicsStep = [&](float step) {
            // The step length stays the fixed time at any scale; only the number of steps changes.
            EXPECT_FLOAT_EQ(step, c.fixed);
            ++steps;
        };
        for (float frame : c.frames) {
            engine.RunFrame(frame);
        }
        EXPECT_EQ(steps, c.expectedSteps) << "time scale " << c.timeScale;
    }
}

TEST(Lifecycle, GameTimeAdvancesWithTheScale) {
    Engine engine;
    engine.SetTimeScale(0.5f);
    engine.RunFrame(0.25f);
    engine.RunFrame(0.5f);
    // The frames add 0.25 * 0.5 = 0.125 s and 0.5 * 0.5 = 0.25 s, together 0.375 s. Both delta
    // values describe the last frame only.
    EXPECT_EQ(engine.Time().frameCount, 2);
    EXPECT_FLOAT_EQ(engine.Time().deltaTime, 0.25f);
    EXPECT_FLOAT_EQ(engine.Time().unscaledDeltaTime, 0.5f);
    EXPECT_FLOAT_EQ(engine.Time().time, 0.375f);
}

// Presses the jump button in its frame update and reads it back.
class Jumper : public Component {
public:
    std::vector<bool> downs;

protected:
    // The button is read before it is pressed, so frame 1 stores false. Frame 2 stores true, and
    // frame 3 false again although nothing releases the button.
    void OnUpdate() override {
        VirtualInput& input = GetEngine().Input();
        downs.push_back(input.GetButtonDown("Jump"));
        if (Time().frameCount == 1) {
            input.PressButton("Jump");
        }
    }
};

TEST(Lifecycle, VirtualButtonsReportDownInTheFrameAfterThePress) {
    Engine engine;
    engine.Input().RegisterButton("Jump");
    Jumper& jumper = engine.CreateObject("jumper").AddComponent<Jumper>();
    engine.RunFrames(3, Frame);
    EXPECT_EQ(jumper.downs, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace Platform
