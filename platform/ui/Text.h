#pragma once

#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

namespace Platform::Ui {

class Font;

// UTF-8 text drawn in its rectangle, glyph by glyph, from the font's atlas at the size it
// takes on the screen. A text that does not fit shrinks down to its minimum size, then ends
// with an ellipsis.
class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Canvas units.
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    // Canvas units; 0 for the font size (no shrinking).
    int MinFontSize() const { return _minFontSize; }
    void SetMinFontSize(int size) { _minFontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    // The default font until one is set.
    Font& GetFont() const;
    void SetFont(std::shared_ptr<Font> font) { _font = std::move(font); }

    void AppendQuads(UiDrawList& list, float alpha) override;
    // The text laid out in its rectangle on the screen, as it is drawn; null without a
    // rectangle.
    const TextLayout* ScreenLayout();
    void VisitFields(FieldVisitor& visitor) override;

private:
    // The last layout, kept while its text, size, place and atlas stay the same.
    struct CachedLayout {
        std::string text;
        int pixelSize = 0;
        int minPixelSize = 0;
        Rect area;
        TextAnchor alignment = TextAnchor::UpperLeft;
        const Font* font = nullptr;
        glm::ivec2 atlasSize{0};
        TextLayout layout;
    };

    const TextLayout& Layout(Font& font, int pixelSize, int minPixelSize, const Rect& area);

    std::string _text;
    int _fontSize = 14;
    int _minFontSize = 0;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    std::shared_ptr<Font> _font;
    CachedLayout _cache;
};

}  // namespace Platform::Ui
