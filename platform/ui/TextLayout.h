#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace Platform::Ui {

class Font;

// Text placed in a rectangle: one quad per visible glyph, in reading order. Lines break at
// '\n' and, where a line would grow wider than the rectangle, at the last space before that
// point (a single word too wide for the line breaks between letters).
struct TextLayout {
    struct Glyph {
        char32_t code = 0;
        Rect rect;  // in the units of the area, y up
        Rect uv;    // in the font's atlas at this size
    };

    std::vector<Glyph> glyphs;
    std::vector<float> lineWidths;  // pen advance of each line, trailing break space left out

    // pixelSize: the font size in the area's units.
    static TextLayout Build(Font& font, std::string_view utf8, int pixelSize, const Rect& area,
                            TextAnchor anchor);
};

}  // namespace Platform::Ui
