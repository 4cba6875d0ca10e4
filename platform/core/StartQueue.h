#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

class Component;

// The components that were enabled on an active object before they started, waiting for a
// start pass. A pass hands them out in creation order, as a scan over every component would
// find them: one queued during the pass is handed out in it when it was created before the pass
// began and after the component handed out last; any other waits for the next pass.
// Main thread only.
class StartQueue {
public:
    // Does nothing for a component already queued.
    void Add(Component& component);
    // Opens a pass over the components whose creation number is below `end`.
    void BeginPass(std::uint64_t end);
    // The next component of the pass that is enabled on an active object, not started and not
    // being destroyed; null when the pass is over.
    Component* Next();
    // Drops the components whose destroyed callback has run.
    void RemoveDestroyed();

private:
    bool JoinsPass(const Component& component) const;

    std::vector<Component*> _waiting;  // for the next pass
    bool _waitingSorted = true;
    std::vector<Component*> _pass;  // creation order
    std::size_t _cursor = 0;
    std::uint64_t _passEnd = 0;
    std::uint64_t _lastOrder = 0;
    bool _inPass = false;
};

}  // namespace Platform
