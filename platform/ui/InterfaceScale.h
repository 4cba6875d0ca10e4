#pragma once

#include <glm/vec2.hpp>
#include <string_view>

namespace Platform {
class SettingsStore;
}

namespace Platform::Ui {

// How much larger than designed the interface is drawn: the screen's pixels per window unit
// (2 on a high-density screen) and the player's own choice, for larger text.
struct InterfaceScale {
    float density = 1.0f;
    float player = 1.0f;

    friend bool operator==(const InterfaceScale&, const InterfaceScale&) = default;
};

// The stored setting of the player's scale.
inline constexpr std::string_view InterfaceScaleSetting = "Interface.Scale";
inline constexpr float MinPlayerScale = 0.5f;
inline constexpr float MaxPlayerScale = 3.0f;

// Pixels per window unit across; 1 for an empty window.
float PixelDensity(const glm::ivec2& windowSize, const glm::ivec2& pixelSize);
// The setting, 1 when unset, held within MinPlayerScale..MaxPlayerScale.
float PlayerScale(const SettingsStore& settings);

}  // namespace Platform::Ui
