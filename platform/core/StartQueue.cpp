/*
 * Hands components over for starting in creation order, one pass at a time. Add puts a component
 * into _pass when its turn in the open pass is still to come, else into _waiting. BeginPass turns
 * the waiting list into the pass, and Next is then called until it returns null, which closes the
 * pass.
 */
#include "platform/core/StartQueue.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace Platform {

namespace {

bool CreatedBefore(const Component* a, const Component* b) {
    return a->CreationOrder() < b->CreationOrder();
}

}  // namespace

void StartQueue::Add(Component& component) {
    if (component._startQueued) {
        return;
    }
    component._startQueued = true;
    if (JoinsPass(component)) {
        // The search starts at _cursor, so the entries already handed out keep their places and
        // the index stays right.
        const auto rest = _pass.begin() + static_cast<std::ptrdiff_t>(_cursor);
        _pass.insert(std::upper_bound(rest, _pass.end(), &component, CreatedBefore), &component);
        return;
    }
    if (!_waiting.empty() && CreatedBefore(&component, _waiting.back())) {
        _waitingSorted = false;
    }
    _waiting.push_back(&component);
}

// With _lastOrder 4 and _passEnd 10, component 7 joins the pass, while 3 and 12 wait for the next
// one.
bool StartQueue::JoinsPass(const Component& component) const {
    return _inPass && component.CreationOrder() > _lastOrder &&
           component.CreationOrder() < _passEnd;
}

void StartQueue::BeginPass(std::uint64_t end) {
    if (!_waitingSorted) {
        std::sort(_waiting.begin(), _waiting.end(), CreatedBefore);
        _waitingSorted = true;
    }
    _pass.clear();
    _pass.swap(_waiting);
    _cursor = 0;
    _passEnd = end;
    _lastOrder = 0;
    _inPass = true;
}

Component* StartQueue::Next() {
    while (_cursor < _pass.size()) {
        Component& component = *_pass[_cursor++];
        // Cleared before the checks, so a component skipped here can be queued again later.
        component._startQueued = false;
        _lastOrder = component.CreationOrder();
        if (component._live && !component._started && !component._pendingDestroy) {
            return &component;
        }
    }
    _pass.clear();
    _inPass = false;
    return nullptr;
}

void StartQueue::RemoveDestroyed() {
    std::erase_if(_waiting, [](const Component* component) { return component->_destroyed; });
}

}  // namespace Platform
