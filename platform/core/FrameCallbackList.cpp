/*
 * Keeps the components that want one frame callback, sorted by creation order, and calls them in
 * that order. Components may join during a run, so the run works with indexes that Add corrects.
 * Removal waits until no run is under way.
 */
#include "platform/core/FrameCallbackList.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace Platform {

namespace {

bool CreatedBefore(const Component* a, const Component* b) {
    return a->CreationOrder() < b->CreationOrder();
}

}  // namespace

FrameCallbackList::FrameCallbackList(FrameCallback callback)
    : _callback(callback), _method(MethodOf(callback)) {}

// These point to virtual methods, so a call through them reaches the component's override.
FrameCallbackList::Method FrameCallbackList::MethodOf(FrameCallback callback) {
    switch (callback) {
        case FrameCallback::Update:
            return &Component::OnUpdate;
        case FrameCallback::LateUpdate:
            return &Component::OnLateUpdate;
        case FrameCallback::FixedUpdate:
            break;
    }
    return &Component::OnFixedUpdate;
}

void FrameCallbackList::Add(Component& component) {
    if (Component::Has(component._listedCallbacks, _callback) || !component.Wants(_callback)) {
        return;
    }
    Component::Set(component._listedCallbacks, _callback, true);
    // Mostly the newest: started components come in creation order.
    const bool newest = _components.empty() || CreatedBefore(_components.back(), &component);
    const auto at = newest ? _components.end()
                           : std::upper_bound(_components.begin(), _components.end(), &component,
                                              CreatedBefore);
    // Taken before the insert, which may invalidate the iterator.
    const auto index = static_cast<std::size_t>(at - _components.begin());
    _components.insert(at, &component);
    // With _next 3 and _end 5, an insert at index 1 gives 4 and 6: nobody is called twice and the
    // newcomer waits for the next run. An insert at index 4 leaves _next at 3, so the newcomer is
    // still called in this run.
    if (_running) {
        ++_end;
        if (index < _next) {
            ++_next;
        }
    }
}

void FrameCallbackList::Run() {
    bool unwanted = false;
    _running = true;
    _next = 0;
    _end = _components.size();
    while (_next < _end) {
        Component& component = *_components[_next++];
        if (!component.Receives(_callback)) {
            unwanted = true;
        } else if (component._live && !component._pendingDestroy) {
            (component.*_method)();
            // Asked again after the call, because the base version marks the callback as unused
            // and an override may have stopped receiving it.
            unwanted |= !component.Wants(_callback);
        }
    }
    _running = false;
    if (unwanted) {
        DropUnwanted();
    }
}

void FrameCallbackList::DropUnwanted() {
    std::erase_if(_components, [this](Component* component) {
        if (component->Wants(_callback)) {
            return false;
        }
        // Cleared so that a later Add can list the component again.
        Component::Set(component->_listedCallbacks, _callback, false);
        return true;
    });
}

void FrameCallbackList::RemoveDestroyed() {
    std::erase_if(_components, [](const Component* component) { return component->_destroyed; });
}

}  // namespace Platform
