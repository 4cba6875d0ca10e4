#pragma once

#include <functional>
#include <vector>

#include "platform/core/GameTime.h"
#include "platform/core/Task.h"

namespace Platform {

class Component;

// Owns the frames of all running tasks. Ids carry a generation, so a stale id of an ended
// task never reaches a newer task in the same slot. Main thread only.
class TaskScheduler {
public:
    explicit TaskScheduler(const GameTime& time) : _time(time) {}
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    // Takes the task in without running it; Resume runs its first step.
    TaskId Add(Component* owner, Task task);
    // Runs the task's next step, unless it has ended or is running now.
    void Resume(TaskId id);
    // Ends the task; a task that stops itself ends at its next wait.
    void Stop(TaskId id);
    bool IsRunning(TaskId id) const;
    Component* Owner(TaskId id) const;
    int RunningCount() const { return _running; }

    // Frame stages.
    void ResumeFrameTasks();
    void ResumeEndOfFrame();

    // Used by the awaiters.
    void WaitFrame(TaskId id) { _nextFrame.push_back({id, _time.frameCount}); }
    void WaitUntilTime(TaskId id, float seconds) {
        _timed.push_back({id, _time.frameCount, _time.time + seconds});
    }
    void WaitEndOfFrame(TaskId id) { _endOfFrame.push_back(id); }
    void WaitCondition(TaskId id, std::function<bool()> condition);
    // False when the awaited task has already ended.
    bool WaitForTask(TaskId waiter, TaskId awaited);
    void ReportFailure(TaskId id, const char* what);

private:
    struct Slot {
        Task::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        bool executing = false;
        bool stopRequested = false;
        std::vector<TaskId> waiters;
    };
    // Each wait remembers the frame it began in: it never ends within that frame.
    struct FrameWait {
        TaskId id;
        int frame;
    };
    struct TimedWait {
        TaskId id;
        int frame;
        float time;
    };
    struct ConditionWait {
        TaskId id;
        int frame;
        std::function<bool()> condition;
    };

    template <class Wait, class IsDue>
    void TakeDue(std::vector<Wait>& waits, std::vector<Wait>& scratch, IsDue isDue);

    void Finish(std::uint32_t index, bool completed);

    const GameTime& _time;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    int _running = 0;

    std::vector<FrameWait> _nextFrame;
    std::vector<TimedWait> _timed;
    std::vector<TaskId> _endOfFrame;
    std::vector<ConditionWait> _conditions;

    // Reused every frame, so the task stage allocates nothing once warm.
    std::vector<TaskId> _resumeNow;
    std::vector<TaskId> _endOfFrameSnapshot;
    std::vector<FrameWait> _frameSnapshot;
    std::vector<TimedWait> _timedSnapshot;
    std::vector<ConditionWait> _conditionSnapshot;
};

}  // namespace Platform
