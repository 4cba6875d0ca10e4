#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/InterfaceScale.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UiQuad.h"

namespace Platform {
class Engine;
}

namespace Platform::Ui {

// The interface of an engine's scenes: gives the canvases the screen size, routes the
// pointers and the current keyboard's navigation to them and gathers what they draw. The
// window feeds the screen size and pointers.
class UiSystem {
public:
    explicit UiSystem(Engine& engine) : _engine(engine) {}

    const glm::vec2& ScreenSize() const { return _screenSize; }
    void SetScreenSize(const glm::vec2& size) { _screenSize = size; }
    // Given to every root canvas with the screen size.
    const InterfaceScale& GetInterfaceScale() const { return _interfaceScale; }
    void SetInterfaceScale(const InterfaceScale& scale) { _interfaceScale = scale; }
    PointerInput& Pointers() { return _pointers; }
    FocusNavigation& Navigation() { return _navigation; }

    // Once a frame, after the pointers were written.
    void Update();
    // True when an interface graphic that takes pointers lies under a screen point.
    bool IsOverInterface(const glm::vec2& screen);
    // All root canvases, back to front.
    UiDrawList BuildDrawList();

private:
    // The root canvases, sized to the screen.
    void FindCanvases(std::vector<Canvas*>& canvases);

    Engine& _engine;
    glm::vec2 _screenSize{800.0f, 600.0f};
    InterfaceScale _interfaceScale;
    PointerInput _pointers;
    EventSystem _events;
    FocusNavigation _navigation;
    std::vector<Canvas*> _canvases;  // kept for its storage
};

}  // namespace Platform::Ui
