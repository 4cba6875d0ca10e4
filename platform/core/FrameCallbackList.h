#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

class Component;

// The frame callbacks the engine calls only on component types that override them.
enum class FrameCallback : std::uint8_t { Update = 1, LateUpdate = 2, FixedUpdate = 4 };

// The started components that take one frame callback, in creation order. A component leaves
// the list after its first call when its type does not override the callback, and at the end of
// the frame in which it is destroyed. Main thread only.
class FrameCallbackList {
public:
    explicit FrameCallbackList(FrameCallback callback);

    // Keeps creation order; components mostly start in it, so this mostly appends.
    void Add(Component& component);
    // Calls the callback of each listed component that is enabled on an active object and not
    // being destroyed.
    void Run();
    // Drops the components whose destroyed callback has run.
    void RemoveDestroyed();

private:
    using Method = void (Component::*)();
    static Method MethodOf(FrameCallback callback);

    FrameCallback _callback;
    Method _method;
    std::vector<Component*> _components;
};

}  // namespace Platform
