/*
 * Helpers that put together canvases, rectangles and images, so a test can state a tree in a few
 * lines. A canvas comes first; its reference, or that of a rectangle or image, then serves as the
 * parent of the next call.
 */
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform::Ui {

// Builds interface trees in code for the tests.
struct UiTree {
    static Canvas& AddCanvas(Engine& engine, const std::string& name, int sortingOrder = 0) {
        SceneObject& object = engine.CreateObject(name);
        object.AddComponent<RectTransform>();
        object.AddComponent<CanvasRaycaster>();
        auto& canvas = object.AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A rectangle with its pivot at its lower-left corner, anchored at the parent's.
    static RectTransform& AddRect(Engine& engine, const std::string& name, Component& parent,
                                  const glm::vec2& position, const glm::vec2& size) {
        SceneObject& object = engine.CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        // With both anchors on one point the size delta is the whole size. Position (10, 20) and
        // size (30, 40) cover 10 to 40 and 20 to 60, measured from the parent's lower-left corner.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return rect;
    }

    static Image& AddImage(Engine& engine, const std::string& name, Component& parent,
                           const glm::vec2& position, const glm::vec2& size,
                           const glm::vec4& color = glm::vec4(1.0f)) {
        // AddRect has already placed the object, so the image joins the rectangle's own object and
        // needs no child.
        auto& image = AddRect(engine, name, parent, position, size).Object().AddComponent<Image>();
        image.SetColor(color);
        return image;
    }
};

}  // namespace Platform::Ui
