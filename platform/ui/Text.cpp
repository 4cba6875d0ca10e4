#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"

namespace Platform::Ui {

Font& Text::GetFont() const {
    return _font != nullptr ? *_font : *Font::Default();
}

void Text::AppendQuads(UiDrawList& list, float alpha) {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || _text.empty()) {
        return;
    }
    // Laid out in screen pixels, so that glyphs are rasterised at the size they are shown.
    const RectPlacement placement = rect->Placement();
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(_fontSize * std::abs(placement.scale.y))));
    Font& font = GetFont();
    const TextLayout layout =
        TextLayout::Build(font, _text, pixelSize, placement.ScreenRect(), _alignment);
    const std::shared_ptr<const Texture>& atlas = font.Atlas(pixelSize).GetTexture();
    const glm::vec4 color = DrawColor(alpha);
    for (const TextLayout::Glyph& glyph : layout.glyphs) {
        list.push_back({atlas, glyph.rect, glyph.uv, color});
    }
}

void Text::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    visitor.Field("text", _text);
    visitor.Field("fontSize", _fontSize);
    visitor.Field("alignment", _alignment);
}

}  // namespace Platform::Ui
