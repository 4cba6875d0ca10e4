#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AssetTable.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FrameCallbackList.h"
#include "platform/core/GameTime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StartQueue.h"
#include "platform/core/TaskScheduler.h"
#include "platform/input/VirtualInput.h"

namespace Platform {

class Template;

// The platform's runtime: owns every scene object, runs the frame loop and the lifecycle of
// components. One engine is current at a time; tests make their own and drive it frame by frame.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const GameTime& Time() const { return _time; }
    void SetTimeScale(float scale) { _time.timeScale = scale; }
    void SetFixedDeltaTime(float seconds) { _time.fixedDeltaTime = seconds; }
    TaskScheduler& Tasks() { return _tasks; }
    VirtualInput& Input() { return _input; }
    SceneManager& Scenes() { return _scenes; }
    AssetTable& Assets() { return _assets; }
    ComponentRegistry& Registry() { return _registry; }

    // Objects go into the active scene, or into the parent's scene.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    SceneObject& Instantiate(const Template& source, Transform* parent = nullptr);
    // Takes effect at the end of the frame, for the object and its descendants.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Moves a root object and its descendants into the scene that survives scene loads.
    void DontDestroyOnLoad(SceneObject& object);

    // Searches the loaded scenes; objects being destroyed are not found.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    SceneObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // One frame: input, physics steps, frame updates, tasks, after-update, drawing, end of
    // frame tasks, destruction.
    void RunFrame(float deltaSeconds);
    void RunFrames(int count, float deltaSeconds);
    void SetAppPaused(bool paused);

    // Stages other platform parts plug in: input polling, one physics step, drawing.
    std::function<void()> inputStage;
    std::function<void(float)> physicsStep;
    std::function<void()> renderStage;

private:
    friend class Component;
    friend class SceneObject;
    friend class SceneManager;
    friend class ConstructionScope;

    void Register(Component& component);
    void Refresh(Component& component);
    void RefreshTree(SceneObject& object);
    void BeginConstruction() { ++_constructionDepth; }
    void EndConstruction();
    void RunStartPass();
    void Start(Component& component);
    void ResumeFrameCallback(Component& component, FrameCallback callback);
    void RunFixedSteps();
    void DestroyPending();
    void Teardown(Component& component);
    void TeardownTree(SceneObject& object);
    void DestroyAllNow();
    bool Searchable(const SceneObject& object, bool includeInactive) const;

    GameTime _time;
    TaskScheduler _tasks{_time};
    VirtualInput _input{_time};
    AssetTable _assets;
    ComponentRegistry _registry;
    SceneManager _scenes{*this};
    std::vector<std::unique_ptr<SceneObject>> _objects;  // creation order
    std::vector<Component*> _components;                 // creation order
    std::uint64_t _nextOrder = 1;
    StartQueue _startQueue;
    FrameCallbackList _updates{FrameCallback::Update};
    FrameCallbackList _lateUpdates{FrameCallback::LateUpdate};
    FrameCallbackList _fixedUpdates{FrameCallback::FixedUpdate};
    std::vector<SceneObject*> _suspended;
    std::vector<SceneObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    int _constructionDepth = 0;
    float _fixedAccumulator = 0;
    bool _inFixedStep = false;
    Engine* _previous = nullptr;
};

// Objects created while a scope is open get their callbacks only when the outermost scope
// closes, so that a whole template is built and its references set first.
class ConstructionScope {
public:
    explicit ConstructionScope(Engine& engine) : _engine(engine) { _engine.BeginConstruction(); }
    ~ConstructionScope() { _engine.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    Engine& _engine;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& object : _objects) {
        if (Searchable(*object, includeInactive)) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& object : _objects) {
        if (Searchable(*object, includeInactive)) {
            for (T* component : object->GetComponents<T>()) {
                found.push_back(component);
            }
        }
    }
    return found;
}

}  // namespace Platform
