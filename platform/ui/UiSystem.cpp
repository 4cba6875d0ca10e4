#include "platform/ui/UiSystem.h"

#include "platform/ui/Canvas.h"

namespace Platform::Ui {

void UiSystem::Update() {
    _events.Process(Canvases(), _pointers);
}

bool UiSystem::IsOverInterface(const glm::vec2& screen) {
    return EventSystem::Raycast(Canvases(), screen) != nullptr;
}

UiDrawList UiSystem::BuildDrawList() {
    UiDrawList list;
    for (const Canvas* canvas : Canvases()) {
        canvas->AppendDrawList(list);
    }
    return list;
}

std::vector<Canvas*> UiSystem::Canvases() {
    std::vector<Canvas*> canvases = Canvas::RootCanvases(_engine);
    for (Canvas* canvas : canvases) {
        canvas->SetScreenSize(_screenSize);
    }
    return canvases;
}

}  // namespace Platform::Ui
