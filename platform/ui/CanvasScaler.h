#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/InterfaceScale.h"

namespace Platform::Ui {

// Scales a canvas with the screen: a screen of the reference resolution gets factor 1.
// Match 0 follows the width, 1 the height, and values between mix the two on a log scale.
// In constant pixel size, the factor is the screen's pixel density instead. Either way the
// player's interface scale multiplies it.
class CanvasScaler : public Component {
public:
    // Numbered as scene data stores them.
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode UiScaleMode() const { return _uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode) { _uiScaleMode = mode; }
    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const glm::vec2& size) { _referenceResolution = size; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }

    // Screen pixels per canvas unit.
    float ScaleFactor(const glm::vec2& screenSize, const InterfaceScale& scale = {}) const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    ScaleMode _uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 _referenceResolution{800.0f, 600.0f};
    float _matchWidthOrHeight = 0.0f;
};

}  // namespace Platform::Ui
