#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class Component;

// The frame callbacks the engine calls only on component types that override them.
enum class FrameCallback : std::uint8_t { Update = 1, LateUpdate = 2, FixedUpdate = 4 };

// The started components that take one frame callback, in creation order. A component leaves
// the list after its first call when its type does not override the callback, at the next pass
// while it does not receive the callback, and at the end of the frame in which it is destroyed.
// Main thread only.
class FrameCallbackList {
public:
    explicit FrameCallbackList(FrameCallback callback);

    // Does nothing for a component listed already or not wanting the callback. During a pass, one
    // that comes after the component being called is called in the same pass.
    void Add(Component& component);
    // Calls the callback of each listed component that is enabled on an active object and not
    // being destroyed.
    void Run();
    // Drops the components whose destroyed callback has run.
    void RemoveDestroyed();

private:
    using Method = void (Component::*)();
    static Method MethodOf(FrameCallback callback);
    void DropUnwanted();

    FrameCallback _callback;
    Method _method;
    std::vector<Component*> _components;
    // A running pass calls [_next, _end).
    bool _running = false;
    std::size_t _next = 0;
    std::size_t _end = 0;
};

}  // namespace Platform
