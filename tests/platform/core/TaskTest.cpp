/*
 * Checks when a component's coroutine tasks run, by comparing the frame-stamped notes they leave
 * with the expected list. A test starts a task on the worker and then advances the engine by
 * frames of a chosen length: the first step runs inside StartTask, later steps inside the engine's
 * frames. Update, late update and tasks write to the same list, so it also shows their order
 * within a frame. The stopping tests instead count loop steps and live locals and query the
 * returned handle.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

using Events = std::vector<std::string>;

// Records what its tasks do, with the frame in which they did it.
class Worker : public Component {
public:
    Events events;

    void Note(const std::string& what) {
        // The count is 0 until the first frame has run, and it keeps its value between frames. A
        // task started after frame 1 has returned therefore still notes "1:" for its first step.
        events.push_back(std::to_string(Time().frameCount) + ":" + what);
    }

    Task WaitFrames(int frames) {
        // The note precedes the wait, so two frames give "frame wait 0", "frame wait 1" and then
        // "frames done" on the second resume.
        for (int i = 0; i < frames; ++i) {
            Note("frame wait " + std::to_string(i));
            co_await WaitOneFrame();
        }
        Note("frames done");
    }

    Task WaitFor(float seconds) {
        Note("seconds start");
        co_await WaitSeconds(seconds);
        Note("seconds done");
    }

    Task EndOfFrame() {
        co_await WaitEndOfFrame();
        Note("end of frame");
    }

    Task Child() {
        Note("child step 1");
        co_await WaitOneFrame();
        Note("child step 2");
    }

    Task Parent() {
        Note("parent before");
        co_await Child();
        Note("parent after");
    }

    Task ParentOfStarted() {
        // The child's first step runs inside StartTask, so "child step 1" is noted before "parent
        // started child".
        TaskHandle child = StartTask(Child());
        Note("parent started child");
        co_await child;
        Note("parent after");
    }

    Task ParentOfFinished() {
        co_await Quick();
        Note("parent after");
    }

    Task Quick() {
        Note("quick");
        // With no wait in the body, this statement is what makes the function a coroutine.
        co_return;
    }

    // The reference is kept across waits, so a change made by the test after the start is seen at
    // the next check. The bool has to outlive the task.
    Task Until(const bool& flag) {
        co_await WaitUntil([&flag] { return flag; });
        Note("condition");
    }

    // The guard lives in the coroutine's frame: alive rises when the first step runs and falls
    // when that frame is destroyed, even though the loop itself has no exit.
    Task Forever(int& steps, int& alive) {
        struct Alive {
            int& count;
            explicit Alive(int& c) : count(c) { ++count; }
            ~Alive() { --count; }
        } guard(alive);
        while (true) {
            ++steps;
            co_await WaitOneFrame();
        }
    }

    Task Failing() {
        co_await WaitOneFrame();
        // Thrown after a wait, so the exception arises while the engine resumes the task and not
        // inside StartTask.
        throw std::runtime_error("broken step");
    }

protected:
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late update"); }
};

class Tasks : public ::testing::Test {
protected:
    Tasks() : worker(engine.CreateObject("worker").AddComponent<Worker>()) {}

    // Before the engine: tasks still running at the end write to them when they are destroyed.
    int steps = 0;
    int alive = 0;
    Engine engine;
    // Bound to a component that the engine owns, so it must stay declared after the engine.
    Worker& worker;
};

TEST_F(Tasks, OneFrameWaitResumesBetweenUpdateAndLateUpdate) {
    engine.RunFrame(0.1f);
    // Drops the notes of frame 1. The task then starts between frames 1 and 2, which is why its
    // first note carries a 1 and its two waits end in frames 2 and 3.
    worker.events.clear();
    worker.StartTask(worker.WaitFrames(2));
    engine.RunFrames(3, 0.1f);
    EXPECT_EQ(worker.events,
              (Events{"1:frame wait 0", "2:update", "2:frame wait 1", "2:late update", "3:update",
                      "3:frames done", "3:late update", "4:update", "4:late update"}));
}

// Starts its tasks from its own frame update, in the first frame.
class UpdateStarter : public Worker {
public:
    bool flag = false;

protected:
    void OnUpdate() override {
        // The override leaves out the base class's "update" note, so the expected lists hold just
        // the tasks' notes and "late update".
        if (Time().frameCount == 1) {
            StartTask(WaitFrames(1));
            StartTask(WaitFor(0));
            StartTask(Until(flag));
            // Set after the condition was first found false. It holds for the rest of frame 1, yet
            // the task may go on no earlier than frame 2.
            flag = true;
        }
    }
};

TEST(TaskTiming, WaitsBegunInAFrameNeverEndInThatFrame) {
    Engine engine;
    UpdateStarter& starter = engine.CreateObject("s").AddComponent<UpdateStarter>();
    engine.RunFrame(0.1f);
    EXPECT_EQ(starter.events, (Events{"1:frame wait 0", "1:seconds start", "1:late update"}));
    engine.RunFrame(0.1f);
    EXPECT_EQ(starter.events,
              (Events{"1:frame wait 0", "1:seconds start", "1:late update", "2:frames done",
                      "2:seconds done", "2:condition", "2:late update"}));
}

TEST_F(Tasks, SecondsWaitsFollowGameTimeWithUnevenFrames) {
    struct Case {
        float seconds;
        std::vector<float> frames;  // frame 1 starts the task in its update
        int resumeFrame;
    };
    // The first frame runs to its end before the task starts, so a wait is due at frames[0] +
    // seconds. For 0.8 that is 0.925: frame 3 reaches 0.875, too early, and frame 4 reaches 1.125.
    // The first row's values are exact in binary, so its sum can meet the due time without
    // rounding error.
    const Case cases[] = {
        {0.75f, {0.125f, 0.5f, 0.25f, 0.25f}, 3},  // 0.125 + 0.75 reached exactly at frame 3
        {0.8f, {0.125f, 0.5f, 0.25f, 0.25f}, 4},
        {0.0f, {0.5f, 0.5f}, 2},  // never within the same frame
        {0.1f, {0.5f, 0.5f}, 2},
        {3.0f, {0.25f, 4.0f}, 2},
    };
    for (const Case& c : cases) {
        // A new engine for each case restarts the frame count and game time, which resumeFrame
        // relies on. It hides the fixture's engine and worker.
        Engine engine;
        Worker& worker = engine.CreateObject("w").AddComponent<Worker>();
        engine.RunFrame(c.frames[0]);
        worker.StartTask(worker.WaitFor(c.seconds));
        for (std::size_t i = 1; i < c.frames.size(); ++i) {
            engine.RunFrame(c.frames[i]);
        }
        // The note is written once per task and carries its frame, so finding this exact text
        // rules out both an early and a late resume.
        const std::string done = std::to_string(c.resumeFrame) + ":seconds done";
        EXPECT_NE(std::find(worker.events.begin(), worker.events.end(), done), worker.events.end())
            << "wait of " << c.seconds;
    }
}

TEST_F(Tasks, SecondsWaitsAreScaledGameTime) {
    // Each frame of 0.5 adds 0.25 of game time. The task starts at 0.25 and is due at 1.25; frame
    // 4 ends at 1.0 and frame 5 reaches it.
    engine.SetTimeScale(0.5f);
    engine.RunFrame(0.5f);
    worker.StartTask(worker.WaitFor(1.0f));
    engine.RunFrames(3, 0.5f);  // game time +0.75: not yet
    EXPECT_EQ(worker.events.back(), "4:late update");
    engine.RunFrame(0.5f);
    // The last note is the late update of the same frame, so the task's note is the one before it.
    EXPECT_EQ(worker.events[worker.events.size() - 2], "5:seconds done");
}

TEST_F(Tasks, EndOfFrameWaitRunsAfterDrawing) {
    Events order;
    // Stands in for drawing, to give it a visible place between late update and the end-of-frame
    // resume.
    engine.renderStage = [&] { worker.Note("draw"); };
    worker.StartTask(worker.EndOfFrame());
    engine.RunFrame(0.1f);
    EXPECT_EQ(worker.events, (Events{"1:update", "1:late update", "1:draw", "1:end of frame"}));
}

TEST_F(Tasks, AwaitedNewTaskRunsItsFirstStepAtOnce) {
    engine.RunFrame(0.1f);
    worker.events.clear();
    worker.StartTask(worker.Parent());
    EXPECT_EQ(worker.events, (Events{"1:parent before", "1:child step 1"}));
    // The child's end and the parent's continuation fall in the same frame: no extra frame passes
    // between "child step 2" and "parent after".
    engine.RunFrame(0.1f);
    EXPECT_EQ(worker.events, (Events{"1:parent before", "1:child step 1", "2:update",
                                     "2:child step 2", "2:parent after", "2:late update"}));
}

TEST_F(Tasks, AwaitingAStartedTaskWaitsForItsEnd) {
    worker.StartTask(worker.ParentOfStarted());
    engine.RunFrame(0.1f);
    EXPECT_EQ(worker.events, (Events{"0:child step 1", "0:parent started child", "1:update",
                                     "1:child step 2", "1:parent after", "1:late update"}));
}

TEST_F(Tasks, AwaitingATaskThatEndsAtOnceDoesNotWait) {
    TaskHandle parent = worker.StartTask(worker.ParentOfFinished());
    // Nothing in this chain suspends, so both notes exist before StartTask returns, and the handle
    // already refers to an ended task.
    EXPECT_EQ(worker.events, (Events{"0:quick", "0:parent after"}));
    EXPECT_FALSE(parent.IsRunning());
    EXPECT_EQ(engine.Tasks().RunningCount(), 0);
}

TEST_F(Tasks, ConditionIsCheckedEveryFrame) {
    bool flag = false;
    worker.StartTask(worker.Until(flag));
    engine.RunFrames(2, 0.1f);
    flag = true;
    engine.RunFrame(0.1f);
    EXPECT_EQ(worker.events.back(), "3:late update");
    EXPECT_EQ(worker.events[worker.events.size() - 2], "3:condition");

    // The flag is still true here, so the wait does not suspend. No new frame has begun, hence the
    // 3.
    worker.events.clear();
    worker.StartTask(worker.Until(flag));
    EXPECT_EQ(worker.events, (Events{"3:condition"})) << "a condition that holds goes on at once";
}

// One way of acting on a running task, and whether that must end it.
struct StopCase {
    const char* name;
    std::function<void(Engine&, Worker&, TaskHandle)> act;
    bool stops;
};

TEST(TaskStopping, OwnerDestroyedOrDeactivatedStopsButDisabledDoesNot) {
    const StopCase cases[] = {
        {"destroyed", [](Engine& e, Worker& w, TaskHandle) { e.Destroy(w.Object()); }, true},
        {"component destroyed", [](Engine& e, Worker& w, TaskHandle) { e.Destroy(w); }, true},
        {"object deactivated", [](Engine&, Worker& w, TaskHandle) { w.Object().SetActive(false); },
         true},
        {"parent deactivated",
         [](Engine&, Worker& w, TaskHandle) {
             // Works through the parent because the test creates the worker's object as a child,
             // leaving the worker's own active flag untouched.
             w.GetTransform().Parent()->Object().SetActive(false);
         },
         true},
        {"component disabled", [](Engine&, Worker& w, TaskHandle) { w.SetEnabled(false); }, false},
        {"stopped by handle", [](Engine&, Worker& w, TaskHandle t) { w.StopTask(t); }, true},
        {"all stopped", [](Engine&, Worker& w, TaskHandle) { w.StopAllTasks(); }, true},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        SceneObject& parent = engine.CreateObject("parent");
        Worker& worker = engine.CreateObject("w", &parent.GetTransform()).AddComponent<Worker>();
        int steps = 0;
        int alive = 0;
        TaskHandle task = worker.StartTask(worker.Forever(steps, alive));
        engine.RunFrames(2, 0.1f);
        // One step at the start and one in each of two frames. A task that survives the action
        // takes two more, giving 5.
        ASSERT_EQ(steps, 3);
        c.act(engine, worker, task);
        engine.RunFrames(2, 0.1f);
        EXPECT_EQ(steps, c.stops ? 3 : 5);
        EXPECT_EQ(task.IsRunning(), !c.stops);
        EXPECT_EQ(alive, c.stops ? 0 : 1) << "a stopped task's locals are destroyed";
    }
}

TEST(TaskStopping, ReactivatedObjectDoesNotResumeOldTasks) {
    Engine engine;
    Worker& worker = engine.CreateObject("w").AddComponent<Worker>();
    int steps = 0;
    int alive = 0;
    worker.StartTask(worker.Forever(steps, alive));
    worker.Object().SetActive(false);
    worker.Object().SetActive(true);
    engine.RunFrames(3, 0.1f);
    // The single step is the one taken inside StartTask. Deactivation ended the task for good, so
    // reactivating before the next frame does not revive it.
    EXPECT_EQ(steps, 1);
}

TEST(TaskStopping, TaskCannotStartOnAnInactiveObject) {
    Engine engine;
    LogCapture log;
    Worker& worker = engine.CreateObject("w").AddComponent<Worker>();
    worker.Object().SetActive(false);
    int steps = 0;
    int alive = 0;
    TaskHandle task = worker.StartTask(worker.Forever(steps, alive));
    EXPECT_FALSE(task.IsRunning());
    // Even the first step, which otherwise runs at once, is held back.
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"w\""), 1);
}

// A task that deactivates its own object ends at its next wait.
class SelfStopper : public Component {
public:
    int after = 0;
    Task Run() {
        // The task is in the middle of its first step here, so the step runs on: after becomes 1,
        // and the wait below is not passed.
        Object().SetActive(false);
        ++after;
        co_await WaitOneFrame();
        ++after;
    }
};

TEST(TaskStopping, TaskThatStopsItselfEndsAtItsNextWait) {
    Engine engine;
    SelfStopper& stopper = engine.CreateObject("s").AddComponent<SelfStopper>();
    TaskHandle task = stopper.StartTask(stopper.Run());
    EXPECT_FALSE(task.IsRunning());
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(stopper.after, 1);
}

TEST_F(Tasks, FailingTaskIsLoggedAndEnds) {
    LogCapture log;
    TaskHandle task = worker.StartTask(worker.Failing());
    // The first frame throws and the second shows that the failed task is not resumed or logged
    // again. The exception must not leave RunFrames.
    engine.RunFrames(2, 0.1f);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Error, "broken step"), 1);
}

TEST_F(Tasks, StaleHandleDoesNotReachANewTaskInTheSameSlot) {
    TaskHandle first = worker.StartTask(worker.WaitFrames(1));
    // Ends the first task, which frees its slot for the second. Stopping through the old handle
    // must then do nothing.
    engine.RunFrame(0.1f);
    ASSERT_FALSE(first.IsRunning());
    TaskHandle second = worker.StartTask(worker.Forever(steps, alive));
    worker.StopTask(first);
    EXPECT_TRUE(second.IsRunning());
}

}  // namespace
}  // namespace Platform
