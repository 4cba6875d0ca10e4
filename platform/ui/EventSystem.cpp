/*
 * Follows pointers from frame to frame and turns changes in their state into calls on interface
 * components. A press casts a ray through the canvases, then looks up the handlers for the whole
 * gesture and keeps them in that pointer's state. Later moves and the release use those stored
 * handlers, wherever the pointer has gone by then. Pointers that vanish from the input are
 * released and forgotten after the present ones are handled. Scrolling keeps no state and looks up
 * its handler anew each time.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace Platform::Ui {
namespace {

// Climbs from the object through its parents, so a hit on a label can reach a handler on the
// button around it. The nearest active one wins, and a null start finds nothing.
template <class Interface>
Component* FindHandler(SceneObject* start) {
    for (Transform* node = start != nullptr ? &start->GetTransform() : nullptr; node != nullptr;
         node = node->Parent()) {
        for (Component* component : node->Object().GetComponents<Component>()) {
            if (component->IsActiveAndEnabled() && dynamic_cast<Interface*>(component)) {
                return component;
            }
        }
    }
    return nullptr;
}

// Handlers are stored at the press, and one may be disabled or gone by a later event, so its state
// is checked again just before each call.
template <class Interface>
Interface* Live(const Handle<Component>& handler) {
    Component* component = handler.Get();
    return component != nullptr && component->IsActiveAndEnabled()
               ? dynamic_cast<Interface*>(component)
               : nullptr;
}

}  // namespace

Graphic* EventSystem::Raycast(const std::vector<Canvas*>& canvases, const glm::vec2& screen) {
    // Canvases come in drawing order, so the last one lies on top and is asked first.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if ((*canvas)->TakesPointers()) {
            if (Graphic* hit = (*canvas)->Raycast(screen)) {
                return hit;
            }
        }
    }
    return nullptr;
}

void EventSystem::Process(const std::vector<Canvas*>& canvases, const PointerInput& input) {
    for (const PointerInput::Pointer& pointer : input.Pointers()) {
        Follow(canvases, pointer);
    }
    ReleaseLost(canvases, input);
    Scroll(canvases, input);
}

void EventSystem::Follow(const std::vector<Canvas*>& canvases,
                         const PointerInput::Pointer& pointer) {
    // A pointer seen for the first time gets a fresh state at (0, 0). Its first delta means
    // nothing, but no branch uses it: without an earlier press, it can only press or stay idle.
    PointerState& state = _pointers[pointer.id];
    const glm::vec2 delta = pointer.position - state.position;
    state.position = pointer.position;
    if (pointer.pressed && !state.pressed) {
        Press(canvases, pointer.id, state);
    } else if (pointer.pressed && delta != glm::vec2(0.0f)) {
        Drag(pointer.id, state, delta);
    } else if (!pointer.pressed && state.pressed) {
        Release(canvases, pointer.id, state);
    }
}

void EventSystem::Press(const std::vector<Canvas*>& canvases, int id, PointerState& state) {
    Graphic* hit = Raycast(canvases, state.position);
    SceneObject* target = hit != nullptr ? &hit->Object() : nullptr;
    state.pressed = true;
    state.pressPosition = state.position;
    state.pressTarget = target;
    // Each event is looked up on its own, so one press may send its click to a button and its drag
    // to a list further up.
    state.downHandler = FindHandler<IPointerDownHandler>(target);
    state.beginDragHandler = FindHandler<IBeginDragHandler>(target);
    state.dragHandler = FindHandler<IDragHandler>(target);
    state.endDragHandler = FindHandler<IEndDragHandler>(target);
    state.upHandler = FindHandler<IPointerUpHandler>(target);
    state.clickHandler = FindHandler<IPointerClickHandler>(target);
    if (auto* handler = Live<IPointerDownHandler>(state.downHandler)) {
        handler->OnPointerDown(EventData(id, state));
    }
}

void EventSystem::Drag(int id, PointerState& state, const glm::vec2& delta) {
    PointerEventData event = EventData(id, state);
    event.delta = delta;
    // Measured from the press, not from the last frame, so slow moves add up: a total offset of
    // (6, 8) has length 10 and begins the drag.
    if (!state.dragging && glm::length(state.position - state.pressPosition) >= DragThreshold) {
        state.dragging = true;
        if (auto* handler = Live<IBeginDragHandler>(state.beginDragHandler)) {
            handler->OnBeginDrag(event);
            // Once something has taken the drag, the release must not click as well. Where no
            // component handles the drag's start, the click stays possible.
            state.clickHandler = nullptr;
        }
    }
    if (auto* handler = Live<IDragHandler>(state.dragHandler)) {
        handler->OnDrag(event);
    }
}

void EventSystem::Release(const std::vector<Canvas*>& canvases, int id, PointerState& state) {
    state.pressed = false;
    const PointerEventData event = EventData(id, state);
    if (auto* handler = Live<IPointerUpHandler>(state.upHandler)) {
        handler->OnPointerUp(event);
    }
    if (auto* handler = Live<IEndDragHandler>(state.endDragHandler); handler && state.dragging) {
        handler->OnEndDrag(event);
    }
    Graphic* hit = Raycast(canvases, state.position);
    // A click needs the release to lead to the same handler as the press. Pressing a button's
    // label and releasing on its background still clicks, as both climb to the button.
    Component* releasedOver = FindHandler<IPointerClickHandler>(hit ? &hit->Object() : nullptr);
    auto* handler = Live<IPointerClickHandler>(state.clickHandler);
    if (handler != nullptr && releasedOver == state.clickHandler.Get()) {
        handler->OnPointerClick(event);
    }
    // Everything about the gesture is dropped, but the position stays, so the next move's delta
    // starts from here.
    const glm::vec2 position = state.position;
    state = PointerState{};
    state.position = position;
}

void EventSystem::ReleaseLost(const std::vector<Canvas*>& canvases, const PointerInput& input) {
    const auto& pointers = input.Pointers();
    for (auto entry = _pointers.begin(); entry != _pointers.end();) {
        const int id = entry->first;
        if (std::any_of(pointers.begin(), pointers.end(),
                        [id](const PointerInput::Pointer& pointer) { return pointer.id == id; })) {
            ++entry;
            continue;
        }
        // A pointer that disappears while held still gets its release, at its last known position,
        // so no handler is left waiting for the end.
        if (entry->second.pressed) {
            Release(canvases, id, entry->second);
        }
        entry = _pointers.erase(entry);
    }
}

void EventSystem::Scroll(const std::vector<Canvas*>& canvases, const PointerInput& input) {
    if (input.ScrollDelta() == glm::vec2(0.0f)) {
        return;
    }
    Graphic* hit = Raycast(canvases, input.ScrollPosition());
    Component* found = FindHandler<IScrollHandler>(hit != nullptr ? &hit->Object() : nullptr);
    if (auto* handler = dynamic_cast<IScrollHandler*>(found)) {
        PointerEventData event;
        event.pointerId = PointerInput::MouseId;
        event.position = input.ScrollPosition();
        event.scrollDelta = input.ScrollDelta();
        handler->OnScroll(event);
    }
}

PointerEventData EventSystem::EventData(int id, const PointerState& state) {
    // The delta starts at zero here; a drag fills it in on its own copy.
    return {id, state.position, glm::vec2(0.0f), state.pressPosition, state.pressTarget.Get()};
}

}  // namespace Platform::Ui
