/*
 * Checks how a task queue limits the tasks running at once, and how its manager owns the water
 * queue. Runner supplies coroutine jobs that log their start and end with the frame number, so one
 * list of strings shows both order and timing. The queue starts jobs through a callback to Runner,
 * and frames are run by hand so that waiting jobs can resume.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "voxel/TaskQueue.h"
#include "voxel/TaskQueueManager.h"
#include "voxel/VoxelComponents.h"

namespace VoxelEngine {
namespace {

using Events = std::vector<std::string>;

// Starts the queue's tasks and records what they do, with the frame of each step.
class Runner : public Platform::Component {
public:
    Events events;

    void Note(const std::string& what) {
        events.push_back(std::to_string(Time().frameCount) + ":" + what);
    }

    // Calling this runs nothing yet: the start is noted when the queue starts the task. The name
    // is taken by value because the coroutine outlives the caller's temporary string.
    Platform::Task Job(std::string name, int frames) {
        Note(name + " start");
        for (int i = 0; i < frames; ++i) {
            co_await Platform::WaitOneFrame();
        }
        Note(name + " end");
    }
};

class TaskQueueTest : public ::testing::Test {
protected:
    TaskQueue MakeQueue(unsigned maxActive) {
        // The callback captures the fixture, which outlives a queue held as a local of the test
        // body.
        return TaskQueue(maxActive,
                         [this](Platform::Task task) { return runner.StartTask(std::move(task)); });
    }

    Platform::Engine engine;
    Runner& runner = engine.CreateObject("runner").AddComponent<Runner>();
};

TEST_F(TaskQueueTest, ALimitOfZeroIsRefusedWithItsReason) {
    try {
        MakeQueue(0);
        FAIL() << "a queue that can run nothing was made";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("maxActive"), std::string::npos) << e.what();
    }
}

TEST_F(TaskQueueTest, SevenTasksThroughFiveRunFiveAndStartTheRestAsTheFirstOnesEnd) {
    TaskQueue queue = MakeQueue(5);
    // Moves the clock to frame 1, the number expected in front of the first starts.
    engine.RunFrame(0.1f);
    // Task i lasts i + 1 frames, so they end one per frame.
    for (int i = 0; i < 7; ++i) {
        queue.Run(runner.Job("t" + std::to_string(i), i + 1));
        EXPECT_LE(queue.NumActive(), 5u);
    }
    EXPECT_EQ(queue.NumActive(), 5u);
    EXPECT_EQ(queue.NumQueued(), 2u);
    EXPECT_EQ(runner.events,
              (Events{"1:t0 start", "1:t1 start", "1:t2 start", "1:t3 start", "1:t4 start"}));

    runner.events.clear();
    engine.RunFrame(0.1f);
    // t0 waited one frame, so it ends in frame 2, and t5 takes its place within that same frame.
    EXPECT_EQ(runner.events, (Events{"2:t0 end", "2:t5 start"}));
    EXPECT_EQ(queue.NumActive(), 5u);
    EXPECT_EQ(queue.NumQueued(), 1u);

    runner.events.clear();
    engine.RunFrame(0.1f);
    EXPECT_EQ(runner.events, (Events{"3:t1 end", "3:t6 start"}));
    EXPECT_EQ(queue.NumQueued(), 0u);

    // t6 started in frame 3 and waits seven frames, ending in frame 10; running on to frame 11
    // covers it and t5, which ends in frame 8.
    engine.RunFrames(8, 0.1f);
    EXPECT_EQ(queue.NumActive(), 0u);
    EXPECT_EQ(engine.Tasks().RunningCount(), 0);
}

TEST_F(TaskQueueTest, TasksThatEndInTheirFirstStepRunInOrderAtOnce) {
    TaskQueue queue = MakeQueue(1);
    engine.RunFrame(0.1f);
    // With a single place, a holds up the others for one frame, even b and c, which need no frame
    // of their own.
    queue.Run(runner.Job("a", 1));
    queue.Run(runner.Job("b", 0));
    queue.Run(runner.Job("c", 0));
    queue.Run(runner.Job("d", 1));
    EXPECT_EQ(runner.events, (Events{"1:a start"}));
    EXPECT_EQ(queue.NumQueued(), 3u);

    engine.RunFrame(0.1f);
    // b and c end within the step that starts them; d takes the freed place the same frame.
    EXPECT_EQ(runner.events, (Events{"1:a start", "2:a end", "2:b start", "2:b end", "2:c start",
                                     "2:c end", "2:d start"}));
    EXPECT_EQ(queue.NumActive(), 1u);
    EXPECT_EQ(queue.NumQueued(), 0u);
}

TEST(TaskQueueManagerTest, IsTheInstanceWithAWaterQueueOfFiveWhileItLives) {
    Platform::Engine engine;
    EXPECT_EQ(TaskQueueManager::Instance(), nullptr);
    Platform::SceneObject& object = engine.CreateObject("queues");
    auto& manager = object.AddComponent<TaskQueueManager>();
    EXPECT_EQ(TaskQueueManager::Instance(), &manager);
    EXPECT_EQ(manager.WaterFlood().MaxActive(), 5u);
    engine.Destroy(object);
    engine.RunFrame(0.1f);
    EXPECT_EQ(TaskQueueManager::Instance(), nullptr);
}

// Here the manager is created by its registered type name, so the components must be registered
// before the scene is loaded.
TEST(TaskQueueManagerTest, ComesFromSceneData) {
    Platform::Engine engine;
    RegisterVoxelComponents(engine.Registry());
    engine.Scenes().LoadScene(*Platform::SceneData::Parse("World", R"({"objects": [
        {"name": "Queues", "components": [{"type": "VoxelEngine.TaskQueueManager"}]}]})"));
    ASSERT_NE(TaskQueueManager::Instance(), nullptr);
    EXPECT_EQ(TaskQueueManager::Instance()->WaterFlood().MaxActive(), 5u);
}

TEST(TaskQueueManagerTest, DestroyingItEndsTheRunningWaterTasksAndDropsTheQueuedOnes) {
    Platform::Engine engine;
    // The runner sits on an object of its own, so it survives the manager and the jobs must be
    // ended by the queue's destruction, not by the loss of their component.
    Runner& runner = engine.CreateObject("runner").AddComponent<Runner>();
    Platform::SceneObject& object = engine.CreateObject("queues");
    // This reference points into the manager and must not be used after the Destroy below.
    TaskQueue& queue = object.AddComponent<TaskQueueManager>().WaterFlood();
    for (int i = 0; i < 7; ++i) {
        queue.Run(runner.Job("t" + std::to_string(i), 3));
    }
    engine.Destroy(object);
    // The jobs wait three frames, so five would be enough for them to note their ends had they
    // gone on running.
    engine.RunFrames(5, 0.1f);
    EXPECT_EQ(engine.Tasks().RunningCount(), 0);
    EXPECT_EQ(runner.events.size(), 5u) << "only the five starts";
}

}  // namespace
}  // namespace VoxelEngine
