/*
 * Runs coroutines step by step and keeps their frames in reusable slots. Resume runs a task up to
 * its next wait, which an awaiter records in one of the wait lists or in the awaited task's slot.
 * The two frame stages pick the waits that are due and resume their tasks, and Finish frees a slot
 * and releases its waiters. Ids of ended tasks may linger in the lists, because IsRunning rejects
 * them.
 */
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
        // The default id has the largest possible index, so IsRunning is false for it.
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
    // A coroutine's frame can't be destroyed while it executes; Resume sees the flag once the step
    // returns.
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
    // Makes old ids stale: after task {2, 0} ends, the next task in slot 2 gets {2, 1}, and {2, 0}
    // no longer matches.
    ++slot.generation;
    --_running;
    // Moved to a local because a resumed waiter may start tasks, which can reuse this slot or move
    // _slots and leave the reference dangling.
    std::vector<TaskId> waiters = std::move(slot.waiters);
    slot.waiters.clear();
    _freeSlots.push_back(index);
    for (TaskId waiter : waiters) {
        // Waiters of a completed task run at once, inside this call. Those of a stopped task go on
        // in a later frame, so Stop runs none of their code.
        if (completed) {
            Resume(waiter);
        } else {
            WaitFrame(waiter);
        }
    }
}

void TaskScheduler::WaitCondition(TaskId id, std::function<bool()> condition) {
    _conditions.push_back({id, _time.frameCount, std::move(condition)});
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

// Moves the ids of due waits to _resumeNow and puts the others back in their old order. Waits of
// ended tasks are dropped before isDue is asked, so the condition of an ended task is not called.
template <class Wait, class IsDue>
void TaskScheduler::TakeDue(std::vector<Wait>& waits, std::vector<Wait>& scratch, IsDue isDue) {
    scratch.swap(waits);
    for (Wait& wait : scratch) {
        if (!IsRunning(wait.id)) {
            continue;
        }
        if (isDue(wait)) {
            _resumeNow.push_back(wait.id);
        } else {
            waits.push_back(std::move(wait));
        }
    }
    scratch.clear();
}

void TaskScheduler::ResumeFrameTasks() {
    // Every wait that ends this frame is chosen first; waits begun while these tasks run end in
    // a later frame.
    const int frame = _time.frameCount;
    _resumeNow.clear();
    TakeDue(_nextFrame, _frameSnapshot, [frame](const FrameWait& w) { return w.frame < frame; });
    // WaitSeconds(0.5) begun at time 2.0 is stored as 2.5 and ends in the first later frame whose
    // time has reached that. Zero seconds still wait for the next frame.
    TakeDue(_timed, _timedSnapshot,
            [&](const TimedWait& w) { return w.frame < frame && w.time <= _time.time; });
    TakeDue(_conditions, _conditionSnapshot,
            [frame](const ConditionWait& w) { return w.frame < frame && w.condition(); });
    for (TaskId id : _resumeNow) {
        Resume(id);
    }
}

void TaskScheduler::ResumeEndOfFrame() {
    // A task that waits for the end of frame again while this loop runs goes into the emptied list
    // and is left for the next call.
    _endOfFrameSnapshot.swap(_endOfFrame);
    for (TaskId id : _endOfFrameSnapshot) {
        Resume(id);
    }
    _endOfFrameSnapshot.clear();
}

}  // namespace Platform
