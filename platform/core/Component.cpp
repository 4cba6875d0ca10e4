#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Platform {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}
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

void Component::OnUpdate() {
    MarkUnused(FrameCallback::Update);
}
void Component::OnLateUpdate() {
    MarkUnused(FrameCallback::LateUpdate);
}
void Component::OnFixedUpdate() {
    MarkUnused(FrameCallback::FixedUpdate);
}

TaskHandle Component::StartTask(Task task) {
    TaskScheduler& scheduler = GetEngine().Tasks();
    if (!_object->ActiveInHierarchy() || _pendingDestroy) {
        Log::Error("[Tasks] A task cannot start on \"{}\": the object is inactive or destroyed",
                   _object->Name());
        return {};
    }
    if (_tasks.size() == _tasks.capacity()) {
        std::erase_if(_tasks, [&](TaskId id) { return !scheduler.IsRunning(id); });
    }
    const TaskId id = scheduler.Add(this, std::move(task));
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
    std::vector<TaskId> tasks = std::move(_tasks);
    _tasks.clear();
    for (TaskId id : tasks) {
        scheduler.Stop(id);
    }
}

}  // namespace Platform
