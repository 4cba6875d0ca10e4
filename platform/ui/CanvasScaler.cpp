/*
 * Turns a screen size into the pixels per canvas unit, from settings that are visited as named
 * fields.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"

namespace Platform::Ui {

float CanvasScaler::ScaleFactor(const glm::vec2& screenSize, const InterfaceScale& scale) const {
    if (_uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scale.density * scale.player;
    }
    const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    // A 1600x600 screen against 800x600 gives logs of 1 and 0; match 0.5 mixes them to 0.5, so the
    // factor is about 1.41.
    const float width = std::log2(screenSize.x / _referenceResolution.x);
    const float height = std::log2(screenSize.y / _referenceResolution.y);
    return std::exp2(width + (height - width) * match) * scale.player;
}

void CanvasScaler::VisitFields(FieldVisitor& visitor) {
    visitor.Field("uiScaleMode", _uiScaleMode);
    visitor.Field("referenceResolution", _referenceResolution);
    visitor.Field("matchWidthOrHeight", _matchWidthOrHeight);
}

}  // namespace Platform::Ui
