/*
 * Keeps a component's own flags, callback bits and task ids, and passes changes on to the engine.
 * A flag is written first, then the engine decides which callbacks follow. Without an object, a
 * change is only recorded.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Platform {

Component::~Component() = default;

Engine& Component::GetEngine() const {
    return _object->GetEngine();
}
const GameTime& Component::Time() const {
    return GetEngine().Time();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    if (_object != nullptr) {
        GetEngine().Refresh(*this);
    }
}

// The bit set here makes Wants false, so the list drops the component once its current run ends.
void Component::OnUpdate() {
    Set(_unusedCallbacks, FrameCallback::Update, true);
}
void Component::OnLateUpdate() {
    Set(_unusedCallbacks, FrameCallback::LateUpdate, true);
}
void Component::OnFixedUpdate() {
    Set(_unusedCallbacks, FrameCallback::FixedUpdate, true);
}

void Component::SetReceives(FrameCallback callback, bool receives) {
    if (Receives(callback) == receives) {
        return;
    }
    Set(_skippedCallbacks, callback, !receives);
    // Switching off needs no call, as the list drops the component in its next run.
    if (receives && _object != nullptr) {
        GetEngine().ResumeFrameCallback(*this, callback);
    }
}

void Component::Set(std::uint8_t& callbacks, FrameCallback callback, bool on) {
    const auto bit = static_cast<std::uint8_t>(callback);
    callbacks = on ? callbacks | bit : callbacks & ~bit;
}

TaskHandle Component::StartTask(Task task) {
    TaskScheduler& scheduler = GetEngine().Tasks();
    if (!_object->ActiveInHierarchy() || _pendingDestroy) {
        Log::Error("[Tasks] A task cannot start on \"{}\": the object is inactive or destroyed",
                   _object->Name());
        return {};
    }
    // Finished ids are swept out only when the vector is full, so a start with room to spare skips
    // the scan.
    if (_tasks.size() == _tasks.capacity()) {
        std::erase_if(_tasks, [&](TaskId id) { return !scheduler.IsRunning(id); });
    }
    const TaskId id = scheduler.Add(this, std::move(task));
    // Recorded before the first step runs, so that StopAllTasks called from inside that step finds
    // it.
    _tasks.push_back(id);
    scheduler.Resume(id);
    return {&scheduler, id};
}

void Component::StopTask(const TaskHandle& task) {
    if (GetEngine().Tasks().Owner(task.Id()) == this) {
        GetEngine().Tasks().Stop(task.Id());
    }
}

void Component::StopAllTasks() {
    TaskScheduler& scheduler = GetEngine().Tasks();
    // Moved out so that nothing Stop leads to can change the list being walked.
    std::vector<TaskId> tasks = std::move(_tasks);
    _tasks.clear();
    for (TaskId id : tasks) {
        scheduler.Stop(id);
    }
}

}  // namespace Platform
