/*
 * Drives scene objects and their components from creation through each frame to destruction.
 * Refresh turns the state flags into create, enable and disable callbacks, and the start pass then
 * puts components on the frame lists. Destroying only marks and queues; the end of the frame
 * delivers the last callbacks and frees the memory. Callbacks can re-enter the engine at nearly
 * every step, so flags are set before the call they guard, and queues are moved out before they
 * are walked.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/TemplateBuilder.h"

namespace Platform {

namespace {

Engine* current = nullptr;

}  // namespace

Engine::Engine() : _previous(current) {
    current = this;
}

Engine::~Engine() {
    // Runs while this engine is still the current one, so destroy callbacks that use Current reach
    // it and not the previous engine.
    DestroyAllNow();
    current = _previous;
}

Engine& Engine::Current() {
    return *current;
}
bool Engine::HasCurrent() {
    return current != nullptr;
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent != nullptr ? parent->Object().GetScene() : _scenes.ActiveScene();
    _objects.push_back(std::make_unique<SceneObject>(*this, scene, std::move(name)));
    SceneObject& object = *_objects.back();
    // A suspended object gets no callbacks and is not found by searches until EndConstruction
    // releases it.
    if (_constructionDepth > 0) {
        object._suspended = true;
        _suspended.push_back(&object);
    }
    if (parent != nullptr) {
        object.GetTransform().SetParent(parent, false);
    }
    return object;
}

SceneObject& Engine::Instantiate(const Template& source, Transform* parent) {
    // Declared first, so it closes last: the fields are read and the root renamed before any
    // callback of the new objects runs.
    ConstructionScope scope(*this);
    TemplateBuilder builder(*this, "template \"" + source.Name() + "\"");
    SceneObject* root = builder.Build(source.Root(), parent);
    if (root == nullptr) {
        root = &CreateObject(source.Name(), parent);
    }
    root->SetName(root->Name() + "(Clone)");
    builder.ReadFields();
    return *root;
}

void Engine::EndConstruction() {
    if (--_constructionDepth > 0) {
        return;
    }
    // The callbacks below may open a new scope that fills _suspended again, so this batch is taken
    // out first. Every flag is cleared before the first callback, which can therefore find the
    // whole batch.
    std::vector<SceneObject*> built = std::move(_suspended);
    _suspended.clear();
    for (SceneObject* object : built) {
        object->_suspended = false;
    }
    // Creation order: parents before children.
    for (SceneObject* object : built) {
        // Indexed with the size read anew each time, because a callback may add components to this
        // object.
        for (std::size_t i = 0; i < object->_components.size(); ++i) {
            Refresh(*object->_components[i]);
        }
    }
}

void Engine::Register(Component& component) {
    component._order = _nextOrder++;
    _components.push_back(&component);
    Refresh(component);
}

// Brings the callbacks in line with the flags; calling it when nothing has changed delivers
// nothing.
void Engine::Refresh(Component& component) {
    if (component._pendingDestroy) {
        return;
    }
    const SceneObject& object = *component._object;
    if (!object._activeInHierarchy || object._suspended) {
        if (component._live) {
            component._live = false;
            component.OnDisable();
        }
        // Only an inactive object ends the tasks. A component that is merely disabled goes past
        // this branch and keeps them.
        if (!object._activeInHierarchy) {
            component.StopAllTasks();
        }
        return;
    }
    if (!component._created) {
        // Set before the call so that a nested Refresh does not create twice. OnCreate may change
        // the state, hence the second look: after SetEnabled(false) in OnCreate, the repeat finds
        // _enabled false and OnEnable is not called.
        component._created = true;
        component.InternalCreate();
        Refresh(component);
        return;
    }
    if (component._enabled && !component._live) {
        // Set before OnEnable so that disabling itself in there takes the branch below and gets
        // its OnDisable. A component that has already started is not queued for OnStart again.
        component._live = true;
        if (!component._started) {
            _startQueue.Add(component);
        }
        component.OnEnable();
    } else if (!component._enabled && component._live) {
        component._live = false;
        component.OnDisable();
    }
}

void Engine::Destroy(SceneObject& object) {
    if (object._pendingDestroy) {
        return;
    }
    object._pendingDestroy = true;
    // Descendants are queued as well; TeardownTree reaches them through the parent first, and
    // their own entries then return at once.
    _destroyObjects.push_back(&object);
    for (const auto& component : object._components) {
        component->_pendingDestroy = true;
        component->StopAllTasks();
    }
    for (Transform* child : object._transform.Children()) {
        Destroy(child->Object());
    }
}

void Engine::Destroy(Component& component) {
    // Also true when the whole object is being destroyed, in which case the object's teardown
    // covers this component.
    if (component._pendingDestroy) {
        return;
    }
    component._pendingDestroy = true;
    component.StopAllTasks();
    _destroyComponents.push_back(&component);
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    if (object.GetTransform().Parent() != nullptr) {
        Log::Warning("[Scenes] Only root objects survive scene loads: \"{}\" has a parent",
                     object.Name());
        return;
    }
    object.MoveToScene(_scenes.PersistentScene());
}

bool Engine::Searchable(const SceneObject& object, bool includeInactive) const {
    return !object._pendingDestroy && !object._suspended && object._scene->isLoaded &&
           (includeInactive || object._activeInHierarchy);
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& object : _objects) {
        if (Searchable(*object, false) && object->Tag() == tag) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& object : _objects) {
        if (Searchable(*object, false) && object->Tag() == tag) {
            found.push_back(object.get());
        }
    }
    return found;
}

SceneObject* Engine::Find(std::string_view name) const {
    for (const auto& object : _objects) {
        if (Searchable(*object, false) && object->Name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

void Engine::RunFrame(float deltaSeconds) {
    ++_time.frameCount;
    // With deltaSeconds 0.1 and timeScale 0.5, deltaTime is 0.05 while unscaledDeltaTime stays
    // 0.1.
    _time.unscaledDeltaTime = deltaSeconds;
    _time.deltaTime = deltaSeconds * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.timeSinceSceneLoad += _time.deltaTime;

    if (inputStage) {
        inputStage();
    }
    // The first pass lets OnStart come before a component's first physics step; the second picks
    // up components created during those steps, before the frame updates.
    RunStartPass();
    RunFixedSteps();
    RunStartPass();
    _updates.Run();
    _tasks.ResumeFrameTasks();
    _lateUpdates.Run();
    if (renderStage) {
        renderStage();
    }
    _tasks.ResumeEndOfFrame();
    DestroyPending();
}

void Engine::RunFrames(int count, float deltaSeconds) {
    for (int i = 0; i < count; ++i) {
        RunFrame(deltaSeconds);
    }
}

void Engine::SetAppPaused(bool paused) {
    // Fixed beforehand, so components added by a handler are not told of this change.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *_components[i];
        if (component._live && component._started && !component._pendingDestroy) {
            component.OnAppPause(paused);
        }
    }
}

void Engine::RunStartPass() {
    // Components created meanwhile wait for the next pass.
    _startQueue.BeginPass(_nextOrder);
    while (Component* component = _startQueue.Next()) {
        Start(*component);
    }
}

void Engine::Start(Component& component) {
    component._started = true;
    // Joined before OnStart, so a SetReceives call in there already acts on the lists. Add turns
    // away a component that does not want the callback.
    for (FrameCallbackList* list : {&_updates, &_lateUpdates, &_fixedUpdates}) {
        list->Add(component);
    }
    component.OnStart();
}

void Engine::ResumeFrameCallback(Component& component, FrameCallback callback) {
    // Before the start there is nothing to do, since Start offers the component to all three
    // lists.
    if (!component._started || component._destroyed) {
        return;
    }
    switch (callback) {
        case FrameCallback::Update:
            _updates.Add(component);
            break;
        case FrameCallback::LateUpdate:
            _lateUpdates.Add(component);
            break;
        case FrameCallback::FixedUpdate:
            _fixedUpdates.Add(component);
            break;
    }
}

void Engine::RunFixedSteps() {
    // A small tolerance so that frames of exactly n steps do not drift by rounding.
    constexpr float tolerance = 1e-6f;
    const float frameDelta = _time.deltaTime;
    // Time left over is carried to the next frame: with a step of 0.02 and an empty accumulator, a
    // frame of 0.05 runs two steps and keeps 0.01. The cap limits how many steps one long frame
    // can cause.
    _fixedAccumulator += std::min(frameDelta, _time.maximumDeltaTime);
    // Fixed updates and the physics stage see the step length as deltaTime; the frame's own value
    // is put back after the loop.
    _time.deltaTime = _time.fixedDeltaTime;
    // Without the test for a positive step, a step of zero would never use up the accumulator and
    // the loop would not end.
    while (_time.fixedDeltaTime > 0 && _fixedAccumulator + tolerance >= _time.fixedDeltaTime) {
        // The tolerance can admit a step slightly longer than the time saved, so the remainder is
        // held at zero.
        _fixedAccumulator = std::max(0.0f, _fixedAccumulator - _time.fixedDeltaTime);
        _fixedUpdates.Run();
        if (physicsStep) {
            physicsStep(_time.fixedDeltaTime);
        }
    }
    _time.deltaTime = frameDelta;
}

void Engine::Teardown(Component& component) {
    if (component._destroyed) {
        return;
    }
    // Guards against a second teardown when both the component and its object were queued.
    component._destroyed = true;
    if (component._live) {
        component._live = false;
        component.OnDisable();
    }
    component.StopAllTasks();
    // A component whose object was never active was not created, so it gets no destroy callback
    // either.
    if (component._created) {
        component.InternalDestroy();
    }
}

void Engine::TeardownTree(SceneObject& object) {
    if (object._destroyed) {
        return;
    }
    object._destroyed = true;
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Teardown(*object._components[i]);
    }
    // Copied because a destroy callback may change the parent's list of children.
    const std::vector<Transform*> children = object._transform.Children();
    for (Transform* child : children) {
        TeardownTree(child->Object());
    }
}

void Engine::DestroyPending() {
    if (_destroyObjects.empty() && _destroyComponents.empty()) {
        return;
    }
    std::vector<SceneObject*> owners;
    // Destroyed callbacks may destroy more: repeat until nothing is pending.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // Each round works on its own batch, and requests made by its callbacks land in the
        // emptied queues for the next round.
        const std::vector<Component*> components = std::move(_destroyComponents);
        const std::vector<SceneObject*> objects = std::move(_destroyObjects);
        _destroyComponents.clear();
        _destroyObjects.clear();
        for (Component* component : components) {
            Teardown(*component);
            owners.push_back(component->_object);
        }
        for (SceneObject* object : objects) {
            TeardownTree(*object);
        }
    }
    // The start queue, the frame lists and _components hold plain pointers, so they are cleared
    // before the owning pointers below free the memory.
    _startQueue.RemoveDestroyed();
    for (FrameCallbackList* list : {&_updates, &_lateUpdates, &_fixedUpdates}) {
        list->RemoveDestroyed();
    }
    std::erase_if(_components, [](const Component* component) { return component->_destroyed; });
    for (SceneObject* owner : owners) {
        // Components of a destroyed object are freed together with it.
        if (!owner->_destroyed) {
            std::erase_if(owner->_components,
                          [](const auto& component) { return component->_destroyed; });
        }
    }
    for (const auto& object : _objects) {
        Transform* parent = object->_transform.Parent();
        // Only the top of a destroyed branch has a living parent, which must not keep a child that
        // is about to be freed.
        if (object->_destroyed && parent != nullptr && !parent->Object()._destroyed) {
            object->_transform.Detach();
        }
    }
    std::erase_if(_objects, [](const auto& object) { return object->_destroyed; });
    _scenes.CollectUnloaded();
}

void Engine::DestroyAllNow() {
    // Destroying the roots takes their descendants along. Objects created by destroy callbacks
    // outlive the round, so it repeats until none are left.
    while (!_objects.empty()) {
        for (const auto& object : _objects) {
            if (object->_transform.Parent() == nullptr) {
                Destroy(*object);
            }
        }
        DestroyPending();
    }
}

}  // namespace Platform
