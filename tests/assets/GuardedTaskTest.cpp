/*
 * Checks how a polled sequence is driven one step per frame and how an error inside a task reaches
 * the code that waits for it. The worker component hosts the coroutines and leaves their results
 * in public fields. GuardedTask stores the error of a step until CheckError is called, while
 * CheckedTask rethrows it in the awaiting coroutine, or logs it when nothing awaits. Work up to
 * the first wait runs inside StartTask, so state can be checked before any frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "assets/CheckedTask.h"
#include "assets/GuardedTask.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ZivGames::AssetBundleSystem {
namespace {

// Counts its steps and the frames they ran in; throws at step `failAt` (0: never).
class CountingSequence : public PollableSequence {
public:
    CountingSequence(int steps, int failAt) : _steps(steps), _failAt(failAt) {}

    bool MoveNext() override {
        frames.push_back(Platform::Engine::Current().Time().frameCount);
        // The step is recorded before this check, so the failing one counts too: with failAt 2,
        // frames ends with two entries. The size is at least 1 here, which is why 0 never matches.
        if (static_cast<int>(frames.size()) == _failAt) {
            throw std::runtime_error("step failed");
        }
        return static_cast<int>(frames.size()) < _steps;
    }

    std::vector<int> frames;

private:
    int _steps;
    int _failAt;
};

class Worker : public Platform::Component {
public:
    bool ended = false;
    std::string caught;

    // The coroutine keeps only a reference, so the GuardedTask must outlive it; the tests hold it
    // as a local while they run the frames.
    Platform::Task RunGuarded(GuardedTask& task) {
        co_await task.Start(*this);
        ended = true;
    }

    Platform::Task Await(CheckedTask task) {
        try {
            co_await std::move(task);
        } catch (const std::exception& e) {
            caught = e.what();
        }
        ended = true;
    }

    // A checked task that fails with `message` after one frame, or succeeds when it is empty.
    CheckedTask Fallible(std::string message) {
        // Shared by Body and the returned task: what Body stores here after its wait is the error
        // that the awaiting coroutine gets.
        auto outcome = std::make_shared<CheckedTask::Outcome>();
        return CheckedTask(Body(std::move(message), outcome), outcome);
    }

private:
    static Platform::Task Body(std::string message, std::shared_ptr<CheckedTask::Outcome> outcome) {
        co_await Platform::WaitOneFrame();
        if (!message.empty()) {
            outcome->Fail(std::make_exception_ptr(std::invalid_argument(message)));
        }
    }
};

class GuardedTaskTest : public ::testing::Test {
protected:
    Platform::LogCapture log;
    Platform::Engine engine;
    Worker& worker = engine.CreateObject("worker").AddComponent<Worker>();
};

TEST_F(GuardedTaskTest, StepsOncePerFrameUntilTheSequenceFinishes) {
    // Makes the expected frames start at 1: the first step runs inside StartTask in frame 1, the
    // other two in frames 2 and 3.
    engine.RunFrame(0.1f);
    auto sequence = std::make_shared<CountingSequence>(3, 0);
    GuardedTask task(sequence);
    worker.StartTask(worker.RunGuarded(task));
    engine.RunFrames(4, 0.1f);
    EXPECT_EQ(sequence->frames, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(worker.ended);
    EXPECT_FALSE(task.HasError());
    EXPECT_NO_THROW(task.CheckError());
}

TEST_F(GuardedTaskTest, AnErrorOfAStepIsStoredAndEndsTheTask) {
    auto sequence = std::make_shared<CountingSequence>(5, 2);
    GuardedTask task(sequence);
    worker.StartTask(worker.RunGuarded(task));
    engine.RunFrames(4, 0.1f);
    EXPECT_EQ(sequence->frames.size(), 2u);
    EXPECT_TRUE(worker.ended);
    ASSERT_TRUE(task.HasError());
    EXPECT_THROW(task.CheckError(), std::runtime_error);
    EXPECT_TRUE(log.Lines().empty());  // stored, not escaped to the scheduler
}

TEST_F(GuardedTaskTest, ASequenceFinishedAtTheFirstStepEndsInTheSameFrame) {
    auto sequence = std::make_shared<CountingSequence>(1, 0);
    GuardedTask task(sequence);
    worker.StartTask(worker.RunGuarded(task));
    EXPECT_TRUE(worker.ended);
}

TEST_F(GuardedTaskTest, ACheckedTaskThrowsItsErrorInTheAwaitingTask) {
    struct Case {
        std::string message;
    };
    for (const Case& c : {Case{"broken"}, Case{""}}) {
        SCOPED_TRACE(c.message);
        worker.ended = false;
        worker.caught.clear();
        worker.StartTask(worker.Await(worker.Fallible(c.message)));
        // Body is still waiting for its frame here. A success leaves caught as the loop cleared
        // it, so comparing it with the message fits both cases.
        EXPECT_FALSE(worker.ended);
        engine.RunFrames(2, 0.1f);
        EXPECT_TRUE(worker.ended);
        EXPECT_EQ(worker.caught, c.message);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GuardedTaskTest, ACheckedTaskStartedOnItsOwnLogsItsError) {
    worker.StartTask(worker.Fallible("nobody listens"));
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "nobody listens"), 1);
}

}  // namespace
}  // namespace ZivGames::AssetBundleSystem
