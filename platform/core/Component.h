#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/FrameCallbackList.h"
#include "platform/core/GameTime.h"
#include "platform/core/Handle.h"
#include "platform/core/Task.h"

namespace Platform {

class Engine;
class FieldVisitor;
class SceneObject;
class Transform;

// Behaviour attached to a scene object. The engine calls the lifecycle in this order:
// created (first time the object is active), enabled, started (before the first frame update),
// then each frame update, after-update, physics step; disabled; destroyed (end of frame).
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const { return *_transform; }
    Engine& GetEngine() const;
    const GameTime& Time() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and created.
    bool IsActiveAndEnabled() const { return _live; }
    // Destroy was called on it or its object; it goes at the end of the frame.
    bool IsDestroying() const { return _pendingDestroy; }
    // Rises with every component added to the engine.
    std::uint64_t CreationOrder() const { return _order; }

    // Runs the task's first step now; later steps follow its waits. The task ends when this
    // component is destroyed or its object deactivated, not when the component is disabled.
    TaskHandle StartTask(Task task);
    void StopTask(const TaskHandle& task);
    void StopAllTasks();

    // Serialised fields, named as the data names them.
    virtual void VisitFields(FieldVisitor&) {}

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The engine stops calling a frame callback on a component whose type does not override
    // it: these base versions tell it so. An override must not call them.
    virtual void OnUpdate();
    virtual void OnLateUpdate();
    virtual void OnFixedUpdate();
    virtual void OnDisable() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    // For a component that knows when it has nothing to do: while it does not receive a frame
    // callback, the engine passes it over without a call. It keeps its place in creation order.
    void SetReceives(FrameCallback callback, bool receives);
    bool Receives(FrameCallback callback) const { return !Has(_skippedCallbacks, callback); }

    // Hooks for platform base classes around OnCreate and OnDestroy.
    virtual void InternalCreate() { OnCreate(); }
    virtual void InternalDestroy() { OnDestroy(); }

private:
    friend class Engine;
    friend class FrameCallbackList;
    friend class SceneObject;
    friend class StartQueue;

    static bool Has(std::uint8_t callbacks, FrameCallback callback) {
        return (callbacks & static_cast<std::uint8_t>(callback)) != 0;
    }
    static void Set(std::uint8_t& callbacks, FrameCallback callback, bool on);
    // The type overrides the callback and the component asks for it.
    bool Wants(FrameCallback callback) const {
        return !Has(_unusedCallbacks, callback) && !Has(_skippedCallbacks, callback);
    }

    SceneObject* _object = nullptr;
    Transform* _transform = nullptr;  // the object's, kept for the many callers each frame
    bool _enabled = true;
    bool _created = false;
    bool _live = false;  // enabled callback delivered, disabled not yet
    bool _started = false;
    bool _pendingDestroy = false;
    bool _destroyed = false;  // destroyed callback delivered, memory goes next
    bool _startQueued = false;
    // FrameCallback bits: not overridden by the type, not received, in the engine's list.
    std::uint8_t _unusedCallbacks = 0;
    std::uint8_t _skippedCallbacks = 0;
    std::uint8_t _listedCallbacks = 0;
    std::uint64_t _order = 0;
    std::vector<TaskId> _tasks;
};

}  // namespace Platform
