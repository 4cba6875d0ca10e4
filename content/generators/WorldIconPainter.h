#pragma once

#include <cstdint>

#include "Canvas.h"

namespace Tarrowind::Content {

// Pixels on each side of a world's catalogue icon.
constexpr int WorldIconSize = 64;

// A landscape in profile against the sky. Heights are fractions of the icon from its bottom.
struct WorldIconStyle {
    enum class Shape { Flat, Hills, Island };

    std::uint32_t seed = 0;
    Shape shape = Shape::Hills;
    float ground = 0.4f;
    // How far the hills rise above the ground.
    float hills = 0.2f;
    // Below 0: no sea.
    float water = -1.0f;
    Platform::Color32 sky{90, 170, 240, 255};
    Platform::Color32 horizon{200, 230, 250, 255};
    Platform::Color32 grass{95, 159, 53, 255};
    Platform::Color32 soil{134, 96, 67, 255};
};

// Blocky terrain in columns of four pixels, with a sun, a sea where the style has one and the
// same pixels for the same style.
Canvas PaintWorldIcon(const WorldIconStyle& style);

}  // namespace Tarrowind::Content
