/*
 * Gathers the root canvases afresh for each update, hit test and draw, and gives them the current
 * screen size and scale first. A changed size therefore takes effect at the next call. Pointer
 * events are processed before keyboard navigation.
 */
#include "platform/ui/UiSystem.h"

#include "platform/input/Keyboard.h"
#include "platform/ui/Canvas.h"

namespace Platform::Ui {

void UiSystem::Update() {
    FindCanvases(_canvases);
    _events.Process(_canvases, _pointers);
    _navigation.Update(_canvases, Keyboard::Current());
    // Cleared only after the events have read it, so one frame's scroll is not applied again.
    _pointers.ClearScroll();
}

// A handler may ask while Update walks the canvases: a list of its own.
bool UiSystem::IsOverInterface(const glm::vec2& screen) {
    std::vector<Canvas*> canvases;
    FindCanvases(canvases);
    return EventSystem::Raycast(canvases, screen) != nullptr;
}

UiDrawList UiSystem::BuildDrawList() {
    UiDrawList list;
    FindCanvases(_canvases);
    for (const Canvas* canvas : _canvases) {
        canvas->AppendDrawList(list);
    }
    return list;
}

void UiSystem::FindCanvases(std::vector<Canvas*>& canvases) {
    Canvas::RootCanvases(_engine, canvases);
    for (Canvas* canvas : canvases) {
        canvas->SetScreenSize(_screenSize);
        canvas->SetInterfaceScale(_interfaceScale);
    }
}

}  // namespace Platform::Ui
