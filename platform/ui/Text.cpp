/*
 * Turns a string into one quad per visible glyph, all sharing the font's atlas texture and one
 * colour. AppendQuads derives the pixel size from the rectangle's placement, asks Layout for the
 * glyphs and only then fetches the atlas texture, as building a layout may grow the atlas. The
 * setters leave the cache alone; Layout notices their changes by comparing.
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
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || _text.empty()) {
        return;
    }
    // Laid out in screen pixels, so that glyphs are rasterised at the size they are shown.
    const RectPlacement placement = rect->Placement();
    // Font size 14 at scale 1.5 gives 21 pixels. The absolute value admits a flipped scale, and
    // the floor of 1 keeps a tiny one from asking for size 0.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(_fontSize * std::abs(placement.scale.y))));
    Font& font = GetFont();
    const TextLayout& layout = Layout(font, pixelSize, placement.ScreenRect());
    const std::shared_ptr<const Texture>& atlas = font.Atlas(pixelSize).GetTexture();
    const glm::vec4 color = DrawColor(alpha);
    for (const TextLayout::Glyph& glyph : layout.glyphs) {
        list.push_back({atlas, glyph.rect, glyph.uv, color});
    }
}

const TextLayout& Text::Layout(Font& font, int pixelSize, const Rect& area) {
    // Texture coordinates change when the atlas grows.
    const glm::ivec2 atlasSize = font.Atlas(pixelSize).Size();
    // The area is a screen rectangle, so moving the text rebuilds the layout just as resizing
    // does.
    if (_cache.text != _text || _cache.pixelSize != pixelSize || _cache.area != area ||
        _cache.alignment != _alignment || _cache.font != &font || _cache.atlasSize != atlasSize) {
        TextLayout layout = TextLayout::Build(font, _text, pixelSize, area, _alignment);
        // The atlas size is read again after the build, which may have grown it; storing the
        // earlier size would force another build on the next call.
        _cache = {_text,
                  pixelSize,
                  area,
                  _alignment,
                  &font,
                  font.Atlas(pixelSize).Size(),
                  std::move(layout)};
    }
    return _cache.layout;
}

void Text::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    visitor.Field("text", _text);
    visitor.Field("fontSize", _fontSize);
    visitor.Field("alignment", _alignment);
}

}  // namespace Platform::Ui
