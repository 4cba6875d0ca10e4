#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/InterfaceScale.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiQuad.h"

namespace Platform {
class Engine;
}

namespace Platform::Ui {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay };

// The root of an interface tree, drawn over the whole screen. A canvas under another canvas is
// part of that one; only root canvases sort, draw and take pointers.
class Canvas : public Component {
public:
    ~Canvas() override;

    RenderMode GetRenderMode() const { return _renderMode; }
    // Higher orders draw later, over lower ones, and take pointers first.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    bool IsRoot() const;
    const glm::vec2& ScreenSize() const { return _screenSize; }
    void SetScreenSize(const glm::vec2& size) { _screenSize = size; }
    const InterfaceScale& GetInterfaceScale() const { return _interfaceScale; }
    void SetInterfaceScale(const InterfaceScale& scale) { _interfaceScale = scale; }
    // From the canvas scaler on this object, or 1.
    float ScaleFactor() const;
    // The screen in canvas units, for the canvas's own rectangle with the given pivot.
    RectPlacement RootPlacement(const glm::vec2& pivot) const;

    // This canvas's graphics back to front, with the canvas groups' alpha.
    void AppendDrawList(UiDrawList& list) const;
    // The topmost graphic under a screen point that takes pointers, or null.
    Graphic* Raycast(const glm::vec2& screen) const;
    bool TakesPointers() const;

    // The root canvas whose interface holds the object, or null.
    static const Canvas* RootOf(const SceneObject& object);
    // Active root canvases of the engine in drawing order: by sorting order, then creation.
    // Fills `canvases`, reusing its storage.
    static void RootCanvases(const Engine& engine, std::vector<Canvas*>& canvases);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    glm::vec2 _screenSize{800.0f, 600.0f};
    InterfaceScale _interfaceScale;
};

}  // namespace Platform::Ui
