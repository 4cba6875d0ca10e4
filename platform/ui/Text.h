#pragma once

#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

namespace Platform::Ui {

class Font;

// UTF-8 text drawn in its rectangle, glyph by glyph, from the font's atlas at the size it
// takes on the screen.
class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Canvas units.
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    // The default font until one is set.
    Font& GetFont() const;
    void SetFont(std::shared_ptr<Font> font) { _font = std::move(font); }

    void AppendQuads(UiDrawList& list, float alpha) override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    // The last layout, kept while its text, size, place and atlas stay the same.
    struct CachedLayout {
        std::string text;
        int pixelSize = 0;
        Rect area;
        TextAnchor alignment = TextAnchor::UpperLeft;
        const Font* font = nullptr;
        glm::ivec2 atlasSize{0};
        TextLayout layout;
    };

    const TextLayout& Layout(Font& font, int pixelSize, const Rect& area);

    std::string _text;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    std::shared_ptr<Font> _font;
    CachedLayout _cache;
};

}  // namespace Platform::Ui
