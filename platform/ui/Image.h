#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Platform::Ui {

// Fills its rectangle with a sprite, or with its colour when it has none.
class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }

    void AppendQuads(UiDrawList& list, float alpha) override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    std::shared_ptr<Sprite> _sprite;
};

}  // namespace Platform::Ui
