#include "platform/core/FrameCallbackList.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace Platform {

FrameCallbackList::FrameCallbackList(FrameCallback callback)
    : _callback(callback), _method(MethodOf(callback)) {}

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

namespace {

bool CreatedBefore(const Component* a, const Component* b) {
    return a->CreationOrder() < b->CreationOrder();
}

}  // namespace

void FrameCallbackList::Add(Component& component) {
    if (_components.empty() || CreatedBefore(_components.back(), &component)) {
        _components.push_back(&component);
    } else {
        _components.insert(
            std::upper_bound(_components.begin(), _components.end(), &component, CreatedBefore),
            &component);
    }
}

void FrameCallbackList::Run() {
    const std::size_t count = _components.size();
    bool unused = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *_components[i];
        if (component._live && !component._pendingDestroy) {
            (component.*_method)();
            unused |= !component.Uses(_callback);
        }
    }
    if (unused) {
        std::erase_if(_components,
                      [this](const Component* component) { return !component->Uses(_callback); });
    }
}

void FrameCallbackList::RemoveDestroyed() {
    std::erase_if(_components, [](const Component* component) { return component->_destroyed; });
}

}  // namespace Platform
