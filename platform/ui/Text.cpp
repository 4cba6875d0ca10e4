/*
 * Turns the text into textured quads: AppendQuads asks ScreenLayout for a layout in screen pixels,
 * and Layout hands back the cached one or has TextLayout::Fit build another. The setters only
 * store values, so a change is noticed when the next layout compares its inputs with the cached
 * ones. Results point into that cache and change with the next rebuild.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

namespace Platform::Ui {

Font& Text::GetFont() const {
    return _font != nullptr ? *_font : *Font::Default();
}

void Text::AppendQuads(UiDrawList& list, float alpha) {
    const TextLayout* layout = _text.empty() ? nullptr : ScreenLayout();
    if (layout == nullptr) {
        return;
    }
    // The layout's own size picks the atlas, as shrinking may have made it smaller than the
    // requested one.
    const std::shared_ptr<const Texture>& atlas = GetFont().Atlas(layout->pixelSize).GetTexture();
    const glm::vec4 color = DrawColor(alpha);
    for (const TextLayout::Glyph& glyph : layout->glyphs) {
        list.push_back({atlas, glyph.rect, glyph.uv, color});
    }
}

const TextLayout* Text::ScreenLayout() {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) {
        return nullptr;
    }
    // Laid out in screen pixels, so that glyphs are rasterised at the size they are shown.
    const RectPlacement placement = rect->Placement();
    const auto toPixels = [&](int size) {
        // At a vertical scale of 1.5 a font size of 14 becomes 21 pixels; a tiny scale still gives
        // 1, the least Fit can work with.
        return std::max(1, static_cast<int>(std::lround(size * std::abs(placement.scale.y))));
    };
    const int pixelSize = toPixels(_fontSize);
    // Without a minimum both sizes are equal, which leaves Fit no smaller size to try.
    const int minPixelSize = _minFontSize > 0 ? toPixels(_minFontSize) : pixelSize;
    return &Layout(GetFont(), pixelSize, minPixelSize, placement.ScreenRect());
}

const TextLayout& Text::Layout(Font& font, int pixelSize, int minPixelSize, const Rect& area) {
    // Texture coordinates change when the atlas of the size laid out at grows.
    const bool same = _cache.text == _text && _cache.pixelSize == pixelSize &&
                      _cache.minPixelSize == minPixelSize && _cache.area == area &&
                      _cache.alignment == _alignment && _cache.font == &font &&
                      _cache.atlasSize == font.Atlas(_cache.layout.pixelSize).Size();
    if (!same) {
        TextLayout layout = TextLayout::Fit(font, _text, pixelSize, minPixelSize, area, _alignment);
        // Read after Fit, which may grow the atlas, so the stored size matches the texture
        // coordinates.
        const glm::ivec2 atlasSize = font.Atlas(layout.pixelSize).Size();
        _cache = {_text,      pixelSize, minPixelSize, area,
                  _alignment, &font,     atlasSize,    std::move(layout)};
    }
    return _cache.layout;
}

void Text::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    visitor.Field("text", _text);
    visitor.Field("fontSize", _fontSize);
    visitor.Field("minFontSize", _minFontSize);
    visitor.Field("alignment", _alignment);
}

}  // namespace Platform::Ui
