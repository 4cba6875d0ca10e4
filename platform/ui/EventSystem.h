#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerInput.h"

namespace Platform {
class Component;
class SceneObject;
}  // namespace Platform

namespace Platform::Ui {

class Canvas;
class Graphic;

// Turns pointer presses, moves and releases into handler calls on the interface. A press goes
// to the topmost graphic under it that takes pointers, over all canvases that take them; that
// graphic takes the touch even when nothing on it handles the event. The mouse wheel goes to
// the scroll handler under the mouse.
class EventSystem {
public:
    // Screen pixels a held pointer moves before its drag begins.
    static constexpr float DragThreshold = 10.0f;

    // canvases: in drawing order, as Canvas::RootCanvases gives them.
    void Process(const std::vector<Canvas*>& canvases, const PointerInput& input);

    static Graphic* Raycast(const std::vector<Canvas*>& canvases, const glm::vec2& screen);

private:
    struct PointerState {
        bool pressed = false;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        Handle<SceneObject> pressTarget;
        Handle<Component> downHandler;
        Handle<Component> beginDragHandler;
        Handle<Component> dragHandler;
        Handle<Component> endDragHandler;
        Handle<Component> upHandler;
        Handle<Component> clickHandler;
        bool dragging = false;  // the drag began
    };

    void Follow(const std::vector<Canvas*>& canvases, const PointerInput::Pointer& pointer);
    void Press(const std::vector<Canvas*>& canvases, int id, PointerState& state);
    void Drag(int id, PointerState& state, const glm::vec2& delta);
    void Release(const std::vector<Canvas*>& canvases, int id, PointerState& state);
    void ReleaseLost(const std::vector<Canvas*>& canvases, const PointerInput& input);
    static void Scroll(const std::vector<Canvas*>& canvases, const PointerInput& input);
    static PointerEventData EventData(int id, const PointerState& state);

    std::map<int, PointerState> _pointers;
};

}  // namespace Platform::Ui
