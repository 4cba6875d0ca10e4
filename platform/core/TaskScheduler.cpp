#include "platform/core/TaskScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Platform {

TaskScheduler::~TaskScheduler() {
    for (Slot& slot : _slots) {
        if (slot.handle) {
            slot.handle.destroy();
        }
    }
}

TaskId TaskScheduler::Add(Component* owner, Task task) {
    Task::Handle handle = task.Release();
    if (!handle) {
        return {};
    }
    std::uint32_t index;
    if (_freeSlots.empty()) {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    } else {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    }
    Slot& slot = _slots[index];
    slot.handle = handle;
    slot.owner = owner;
    slot.executing = false;
    slot.stopRequested = false;
    const TaskId id{index, slot.generation};
    handle.promise().scheduler = this;
    handle.promise().id = id;
    ++_running;
    return id;
}

bool TaskScheduler::IsRunning(TaskId id) const {
    return id.index < _slots.size() && _slots[id.index].generation == id.generation &&
           _slots[id.index].handle;
}

Component* TaskScheduler::Owner(TaskId id) const {
    return IsRunning(id) ? _slots[id.index].owner : nullptr;
}

void TaskScheduler::Stop(TaskId id) {
    if (!IsRunning(id)) {
        return;
    }
    Slot& slot = _slots[id.index];
    if (slot.executing) {
        slot.stopRequested = true;
    } else {
        Finish(id.index, false);
    }
}

void TaskScheduler::Resume(TaskId id) {
    if (!IsRunning(id) || _slots[id.index].executing) {
        return;
    }
    Task::Handle handle = _slots[id.index].handle;
    _slots[id.index].executing = true;
    handle.resume();
    // The step may have started tasks and moved the slots: index again.
    Slot& slot = _slots[id.index];
    slot.executing = false;
    if (handle.done() || slot.stopRequested) {
        Finish(id.index, handle.done());
    }
}

void TaskScheduler::Finish(std::uint32_t index, bool completed) {
    Slot& slot = _slots[index];
    slot.handle.destroy();
    slot.handle = nullptr;
    slot.owner = nullptr;
    ++slot.generation;
    --_running;
    std::vector<TaskId> waiters = std::move(slot.waiters);
    slot.waiters.clear();
    _freeSlots.push_back(index);
    for (TaskId waiter : waiters) {
        if (completed) {
            Resume(waiter);
        } else {
            WaitFrame(waiter);
        }
    }
}

void TaskScheduler::WaitCondition(TaskId id, std::function<bool()> condition) {
    _conditions.push_back({id, std::move(condition)});
}

bool TaskScheduler::WaitForTask(TaskId waiter, TaskId awaited) {
    if (!IsRunning(awaited)) {
        return false;
    }
    _slots[awaited.index].waiters.push_back(waiter);
    return true;
}

void TaskScheduler::ReportFailure(TaskId id, const char* what) {
    const Component* owner = Owner(id);
    Log::Error("[Tasks] A task of \"{}\" failed: {}",
               owner != nullptr ? owner->Object().Name() : std::string("?"), what);
}

void TaskScheduler::ResumeFrameTasks() {
    // Everything that starts waiting from here on waits for a later frame.
    _frameSnapshot.swap(_nextFrame);
    _timedSnapshot.swap(_timed);
    _conditionSnapshot.swap(_conditions);

    _resumeNow.clear();
    for (const TimedWait& wait : _timedSnapshot) {
        if (wait.time <= _time.time) {
            _resumeNow.push_back(wait.id);
        } else if (IsRunning(wait.id)) {
            _timed.push_back(wait);
        }
    }
    _timedSnapshot.clear();

    for (TaskId id : _frameSnapshot) {
        Resume(id);
    }
    _frameSnapshot.clear();
    for (TaskId id : _resumeNow) {
        Resume(id);
    }

    _resumeNow.clear();
    for (ConditionWait& wait : _conditionSnapshot) {
        if (!IsRunning(wait.id)) {
            continue;
        }
        if (wait.condition()) {
            _resumeNow.push_back(wait.id);
        } else {
            _conditions.push_back(std::move(wait));
        }
    }
    _conditionSnapshot.clear();
    for (TaskId id : _resumeNow) {
        Resume(id);
    }
}

void TaskScheduler::ResumeEndOfFrame() {
    _frameSnapshot.swap(_endOfFrame);
    for (TaskId id : _frameSnapshot) {
        Resume(id);
    }
    _frameSnapshot.clear();
}

}  // namespace Platform
