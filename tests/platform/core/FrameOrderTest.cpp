/*
 * Pins the order in which the engine calls components within a frame, and when a component that is
 * created, enabled, disabled or destroyed on the way joins or leaves. Actors write their callbacks
 * to a Recorder and can run an action from inside a callback, which is how the scenarios change
 * things in the middle of a pass. Tables hold the actions with the events they must produce; the
 * tests play them on a fresh Stage and compare. The last part uses components that override a
 * single callback and write to a plain list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/core/Engine.h"
#include "support/RecordingComponent.h"

namespace Platform {
namespace {

using Testing::Recorder;
using Testing::RecordingComponent;
using Events = std::vector<std::string>;

// A frame of 0.02 s runs exactly one physics step.
constexpr float Frame = 0.02f;

// Records its callbacks, then runs the action given for its start or its frame updates.
class Actor : public RecordingComponent {
public:
    using RecordingComponent::RecordingComponent;

    // May stay empty; calling an empty std::function throws, so the overrides below test it first.
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

    void ReceiveLateUpdates(bool receives) { SetReceives(FrameCallback::LateUpdate, receives); }

protected:
    void OnStart() override {
        // Recorded before the action runs, so that "s.Start" stands ahead of the events the action
        // causes, such as "x.Enable".
        RecordingComponent::OnStart();
        if (onStart) {
            onStart();
        }
    }
    void OnUpdate() override {
        RecordingComponent::OnUpdate();
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnLateUpdate() override {
        RecordingComponent::OnLateUpdate();
        if (onLateUpdate) {
            onLateUpdate();
        }
    }
};

struct Stage {
    Recorder recorder;  // outlives the engine, which records while it tears down
    Engine engine;
    // Borrowed pointers, as the engine owns the actors. An entry is not cleared when its object is
    // destroyed, so a scenario must not use the label after that.
    std::map<std::string, Actor*> actors;

    Actor& Add(const std::string& label, bool enabled = true) {
        auto actor = std::make_unique<Actor>(recorder, label);
        // Set before the actor is attached, so a disabled one records "x.Create" and no
        // "x.Enable".
        actor->SetEnabled(enabled);
        SceneObject& object = engine.CreateObject(label);
        actors[label] = &static_cast<Actor&>(object.AddComponent(std::move(actor)));
        return *actors[label];
    }
    // An unknown label throws here instead of adding a null entry.
    Actor& operator[](const std::string& label) { return *actors.at(label); }
};

struct Step {
    std::function<void(Stage&)> action;
    // The events since the step before, not since the start of the scenario.
    Events expected;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// Has the signature of a step's action, so the tables can name it directly.
void RunFrame(Stage& stage) {
    stage.engine.RunFrame(Frame);
}

// Each scenario begins with "s", and maybe "x", made before the first step; a start pass runs
// before the physics steps and another before the frame updates.
const std::vector<Scenario> StartScenarios = {
    {"enabled while another starts, created after it: starts in the same pass",
     {{[](Stage& s) {
           // "x" comes after "s", so the running start pass still reaches it, and it is ready for
           // the physics step of the same frame.
           s.Add("s").onStart = [&s] { s["x"].SetEnabled(true); };
           s.Add("x", false);
       },
       {"s.Create", "s.Enable", "x.Create"}},
      {RunFrame,
       {"s.Start", "x.Enable", "x.Start", "s.FixedUpdate", "x.FixedUpdate", "s.Update", "x.Update",
        "s.LateUpdate", "x.LateUpdate"}}}},
    {"enabled while another starts, created before it: starts in the next pass",
     {{[](Stage& s) {
           // "x" comes before "s", so the pass has already gone by it. It misses the physics step
           // and starts in the pass before the frame updates.
           s.Add("x", false);
           s.Add("s").onStart = [&s] { s["x"].SetEnabled(true); };
       },
       {"x.Create", "s.Create", "s.Enable"}},
      {RunFrame,
       {"s.Start", "x.Enable", "s.FixedUpdate", "x.Start", "x.Update", "s.Update", "x.LateUpdate",
        "s.LateUpdate"}}}},
    {"created while another starts: starts in the next pass",
     {{[](Stage& s) { s.Add("s").onStart = [&s] { s.Add("x"); }; }, {"s.Create", "s.Enable"}},
      {RunFrame,
       {"s.Start", "x.Create", "x.Enable", "s.FixedUpdate", "x.Start", "s.Update", "x.Update",
        "s.LateUpdate", "x.LateUpdate"}}}},
    {"created in a frame update: starts in the next frame",
     {{[](Stage& s) {
           s.Add("s").onUpdate = [&s] {
               // Without this check "s" would add another "x" in the second frame. Both start
               // passes are over by now, so "x" gets neither its start nor an after-update in this
               // frame.
               if (s.engine.Time().frameCount == 1) {
                   s.Add("x");
               }
           };
       },
       {"s.Create", "s.Enable"}},
      {RunFrame, {"s.Start", "s.FixedUpdate", "s.Update", "x.Create", "x.Enable", "s.LateUpdate"}},
      {RunFrame,
       {"x.Start", "s.FixedUpdate", "x.FixedUpdate", "s.Update", "x.Update", "s.LateUpdate",
        "x.LateUpdate"}}}},
    {"disabled while another starts, before its own start",
     {{[](Stage& s) {
           // The pass skips "x" once it is disabled, though its Disable is still recorded. Its
           // start is put off, not lost: it comes in the frame after it is enabled again.
           s.Add("s").onStart = [&s] { s["x"].SetEnabled(false); };
           s.Add("x");
       },
       {"s.Create", "s.Enable", "x.Create", "x.Enable"}},
      {RunFrame, {"s.Start", "x.Disable", "s.FixedUpdate", "s.Update", "s.LateUpdate"}},
      {[](Stage& s) { s["x"].SetEnabled(true), RunFrame(s); },
       {"x.Enable", "x.Start", "s.FixedUpdate", "x.FixedUpdate", "s.Update", "x.Update",
        "s.LateUpdate", "x.LateUpdate"}}}},
    {"destroyed while another starts, before its own start",
     {{[](Stage& s) {
           // The object is removed at the end of the frame, after the after-updates, but "x" gets
           // no start or update in the meantime.
           s.Add("s").onStart = [&s] { s.engine.Destroy(s["x"].Object()); };
           s.Add("x");
       },
       {"s.Create", "s.Enable", "x.Create", "x.Enable"}},
      {RunFrame,
       {"s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate", "x.Disable", "x.Destroy"}}}},
    {"destroyed before its first frame",
     {{[](Stage& s) { s.Add("s"), s.engine.Destroy(s["s"]); }, {"s.Create", "s.Enable"}},
      {RunFrame, {"s.Disable", "s.Destroy"}},
      {RunFrame, {}}}},
    {"enabled after others started: its callbacks keep creation order",
     {{[](Stage& s) { s.Add("x", false), s.Add("s"), RunFrame(s); },
       {"x.Create", "s.Create", "s.Enable", "s.Start", "s.FixedUpdate", "s.Update",
        "s.LateUpdate"}},
      {[](Stage& s) { s["x"].SetEnabled(true), RunFrame(s); },
       {"x.Enable", "x.Start", "x.FixedUpdate", "s.FixedUpdate", "x.Update", "s.Update",
        "x.LateUpdate", "s.LateUpdate"}}}},
    {"disabled and enabled again: keeps its place",
     {{[](Stage& s) { s.Add("x"), s.Add("s"), RunFrame(s), s["x"].SetEnabled(false); },
       {"x.Create", "x.Enable", "s.Create", "s.Enable", "x.Start", "s.Start", "x.FixedUpdate",
        "s.FixedUpdate", "x.Update", "s.Update", "x.LateUpdate", "s.LateUpdate", "x.Disable"}},
      {RunFrame, {"s.FixedUpdate", "s.Update", "s.LateUpdate"}},
      {[](Stage& s) { s["x"].SetEnabled(true), RunFrame(s); },
       {"x.Enable", "x.FixedUpdate", "s.FixedUpdate", "x.Update", "s.Update", "x.LateUpdate",
        "s.LateUpdate"}}}},
};

TEST(FrameOrder, StartPassesAndCallbacksFollowCreationOrder) {
    for (const Scenario& scenario : StartScenarios) {
        SCOPED_TRACE(scenario.name);
        // Made anew for each scenario, so labels, frame counts and recorded events don't carry
        // over.
        Stage stage;
        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            scenario.steps[i].action(stage);
            // Take also empties the recorder, which keeps the next step's events apart.
            EXPECT_EQ(stage.recorder.Take(), scenario.steps[i].expected);
        }
    }
}

// "z" stops its after-updates in each of its own; "s" may start them again.
void AddSleeper(Stage& s) {
    // "z" gets one more after-update each time it is woken, then goes back to sleep.
    s.Add("z").onLateUpdate = [&s] { s["z"].ReceiveLateUpdates(false); };
}

// Wakes "z" in its own after-update of the frame given.
void AddWaker(Stage& s, int frame) {
    // The frame is captured by value because the parameter is gone when the action runs; the stage
    // belongs to the test and outlives it.
    s.Add("s").onLateUpdate = [&s, frame] {
        if (s.engine.Time().frameCount == frame) {
            s["z"].ReceiveLateUpdates(true);
        }
    };
}

// The setup decides the order of creation, on which it depends whether a wake-up still counts in
// the running pass.
struct LateCase {
    const char* name;
    std::function<void(Stage&)> setup;
    std::vector<Events> frames;  // after-updates of each frame
};

const LateCase LateCases[] = {
    {"woken in another's frame update: called in that frame",
     [](Stage& s) {
         AddSleeper(s);
         // Frame updates come before after-updates, so "z" is awake in time for frame 3. It sleeps
         // again there, which leaves frame 4 to "s".
         s.Add("s").onUpdate = [&s] {
             if (s.engine.Time().frameCount == 3) {
                 s["z"].ReceiveLateUpdates(true);
             }
         };
     },
     {{"z", "s"}, {"s"}, {"z", "s"}, {"s"}}},
    {"woken in the same pass by one created before it: called in that pass",
     [](Stage& s) { AddWaker(s, 2), AddSleeper(s); },
     {{"s", "z"}, {"s", "z"}, {"s"}}},
    {"woken in the same pass by one created after it: called from the next frame",
     [](Stage& s) { AddSleeper(s), AddWaker(s, 2); },
     {{"z", "s"}, {"s"}, {"z", "s"}, {"s"}}},
    {"told before it starts, woken later: keeps creation order",
     [](Stage& s) {
         // Switched off before its first frame, "z" misses frame 1. "s" wakes it there too late
         // for that pass, and as it has no action to stop it again, it is called in both later
         // frames, ahead of "s".
         s.Add("z").ReceiveLateUpdates(false);
         AddWaker(s, 1);
     },
     {{"s"}, {"z", "s"}, {"z", "s"}}},
};

TEST(FrameOrder, ComponentThatStopsReceivingItsAfterUpdateIsPassedOverUntilWoken) {
    for (const LateCase& c : LateCases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        c.setup(stage);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            stage.engine.RunFrame(Frame);
            Events late;
            for (const std::string& event : stage.recorder.Take()) {
                // Starts, physics steps and frame updates are recorded as well and are dropped
                // here; "z.LateUpdate" is kept as "z".
                if (event.ends_with(".LateUpdate")) {
                    late.push_back(event.substr(0, event.find('.')));
                }
            }
            EXPECT_EQ(late, c.frames[i]);
        }
    }
}

// Overrides only the frame callbacks it names; the rest are the base versions.
class OnlyUpdate : public Component {
public:
    explicit OnlyUpdate(Events& events) : events(events) {}
    // Borrowed from the test, which must keep the list alive longer than the engine that owns the
    // component.
    Events& events;

protected:
    void OnUpdate() override { events.push_back(Object().Name() + ".Update"); }
};

class OnlyLateUpdate : public Component {
public:
    explicit OnlyLateUpdate(Events& events) : events(events) {}
    Events& events;

protected:
    void OnLateUpdate() override { events.push_back(Object().Name() + ".LateUpdate"); }
};

class OnlyFixedUpdate : public Component {
public:
    explicit OnlyFixedUpdate(Events& events) : events(events) {}
    Events& events;

protected:
    void OnFixedUpdate() override { events.push_back(Object().Name() + ".FixedUpdate"); }
};

// Takes its frame update from its base class.
class InheritedUpdate : public OnlyUpdate {
public:
    using OnlyUpdate::OnlyUpdate;
};

TEST(FrameOrder, EachComponentGetsTheFrameCallbacksItsTypeOverridesEveryFrame) {
    Events events;
    Engine engine;
    // Created first but expected last: the kind of callback decides the order before creation
    // order does. The plain Component below adds no event.
    engine.CreateObject("late").AddComponent<OnlyLateUpdate>(events);
    engine.CreateObject("none").AddComponent<Component>();
    engine.CreateObject("fixed").AddComponent<OnlyFixedUpdate>(events);
    engine.CreateObject("update").AddComponent<OnlyUpdate>(events);
    engine.CreateObject("inherited").AddComponent<InheritedUpdate>(events);
    const Events frame = {"fixed.FixedUpdate", "update.Update", "inherited.Update",
                          "late.LateUpdate"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        engine.RunFrame(Frame);
        // Leaves the list empty, so the next frame is compared by itself.
        EXPECT_EQ(std::exchange(events, {}), frame);
    }
    // 0.06 s holds three physics steps of 0.02 s; they run together ahead of a single frame update
    // and after-update.
    engine.RunFrame(3 * Frame);
    EXPECT_EQ(events, (Events{"fixed.FixedUpdate", "fixed.FixedUpdate", "fixed.FixedUpdate",
                              "update.Update", "inherited.Update", "late.LateUpdate"}))
        << "a frame of several physics steps";
}

}  // namespace
}  // namespace Platform
