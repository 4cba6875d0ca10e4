#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Rect.h"

namespace Platform::Ui {

// One textured, coloured rectangle of the interface: all a backend needs to draw it.
struct UiQuad {
    std::shared_ptr<const Texture> texture;  // null: plain white
    Rect rect;                               // screen pixels, y up from the bottom-left corner
    Rect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};     // texture coordinates of rect.min and rect.max
    glm::vec4 color{1.0f};                   // multiplies the texture; alpha includes groups
};

// The quads of a frame, back to front.
using UiDrawList = std::vector<UiQuad>;

}  // namespace Platform::Ui
