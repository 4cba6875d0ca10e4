#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Platform::Ui {

// Fills its rectangle with a sprite, or with its colour when it has none. As data, "sprite"
// names a sprite and "texture" a texture shown whole.
class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }

    // Pointers pass through the sprite's pixels whose alpha (0..1) is below this; 0 takes
    // pointers on the whole rectangle.
    float AlphaHitTestMinimumThreshold() const { return _alphaHitTestMinimumThreshold; }
    void SetAlphaHitTestMinimumThreshold(float threshold) {
        _alphaHitTestMinimumThreshold = threshold;
    }

    void AppendQuads(UiDrawList& list, float alpha) override;
    bool TakesPointerAt(const glm::vec2& screen) const override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    std::shared_ptr<Sprite> _sprite;
    float _alphaHitTestMinimumThreshold = 0.0f;
};

}  // namespace Platform::Ui
