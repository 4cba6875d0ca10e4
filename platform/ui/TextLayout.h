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
    static constexpr char32_t Ellipsis = U'\u2026';

    struct Glyph {
        char32_t code = 0;
        Rect rect;  // in the units of the area, y up
        Rect uv;    // in the font's atlas at this size
    };

    std::vector<Glyph> glyphs;
    std::vector<float> lineWidths;  // pen advance of each line, trailing break space left out
    int pixelSize = 0;              // the size the glyphs were laid out at
    bool cut = false;               // the text was cut and ends with an ellipsis

    // Every glyph within the area, edges included.
    bool Inside(const Rect& area) const;

    // pixelSize: the font size in the area's units.
    static TextLayout Build(Font& font, std::string_view utf8, int pixelSize, const Rect& area,
                            TextAnchor anchor);
    // As Build at the largest size from pixelSize down to minPixelSize at which the text lies
    // inside the area; when none does, at minPixelSize the lines that fit, the last cut to end
    // with an ellipsis.
    static TextLayout Fit(Font& font, std::string_view utf8, int pixelSize, int minPixelSize,
                          const Rect& area, TextAnchor anchor);
};

}  // namespace Platform::Ui
