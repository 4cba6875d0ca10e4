#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Handle.h"

namespace Platform {
class Component;
class Keyboard;
}  // namespace Platform

namespace Platform::Ui {

class Canvas;
class ISelectable;

// Keyboard and game-controller navigation over the interface's selectable elements. The arrows,
// or a controller's d-pad and stick, move the focus to the nearest reachable element that way;
// the first move, while nothing has the focus, focuses the one nearest the top-left corner.
// Return, or the controller's A, presses the focused element. An element is reachable when it
// is interactable and a pointer at its centre would land on it (not behind a modal window).
// The focused element shows its focus itself. The newest navigation is the current one.
class FocusNavigation {
public:
    FocusNavigation();
    ~FocusNavigation();
    FocusNavigation(const FocusNavigation&) = delete;
    FocusNavigation& operator=(const FocusNavigation&) = delete;

    // Null when none exists.
    static FocusNavigation* Current() { return _current; }

    // Once a frame, after the pointer events; canvases in drawing order.
    void Update(const std::vector<Canvas*>& canvases, const Keyboard* keyboard);

    // The focused element's component, or null.
    Component* Focused() const { return _focused.Get(); }
    // A component that is an ISelectable, or null to leave none focused.
    void Focus(Component* element);

private:
    struct Candidate {
        Component* component;
        glm::vec2 center;
    };

    void GatherCandidates(const std::vector<Canvas*>& canvases);
    void Move(const glm::vec2& direction);
    Component* FirstCandidate() const;
    bool IsCandidate(const Component* component) const;

    Handle<Component> _focused;
    std::vector<ISelectable*> _found;    // kept for its storage
    std::vector<Candidate> _candidates;  // kept for its storage
    FocusNavigation* _previous;

    static inline FocusNavigation* _current = nullptr;
};

}  // namespace Platform::Ui
