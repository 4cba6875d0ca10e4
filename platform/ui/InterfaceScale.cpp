/*
 * Turns window sizes and the stored player setting into the two factors of the interface's scale.
 */
#include "platform/ui/InterfaceScale.h"

#include <algorithm>

#include "platform/core/SettingsStore.h"

namespace Platform::Ui {

float PixelDensity(const glm::ivec2& windowSize, const glm::ivec2& pixelSize) {
    if (windowSize.x <= 0 || pixelSize.x <= 0) {
        return 1.0f;
    }
    // Only widths are compared: 1600 pixels over 800 units give 2.
    return static_cast<float>(pixelSize.x) / static_cast<float>(windowSize.x);
}

float PlayerScale(const SettingsStore& settings) {
    // Clamping on reading also covers stored values that are out of range.
    return std::clamp(settings.GetFloat(InterfaceScaleSetting, 1.0f), MinPlayerScale,
                      MaxPlayerScale);
}

}  // namespace Platform::Ui
