/*
 * Draws a small landscape picture from a style, column by column. The terrain height of a column
 * is worked out first; pixels below it become ground, those above it sky, and sky pixels under the
 * sea level get a translucent layer of sea. Two noise sources with neighbouring seeds drive the
 * hills and the grain of the ground, so the outline and the texture do not share a pattern.
 */
#include "WorldIconPainter.h"

#include <cmath>

#include "PixelNoise.h"

namespace Tarrowind::Content {

namespace {

using Platform::Color32;

constexpr int Block = 4;
constexpr int GrassDepth = 4;
constexpr Color32 Sun{255, 236, 140, 255};
constexpr Color32 Sea{40, 100, 210, 255};
constexpr float SeaOpacity = 0.7f;

// Pixels of ground from the bottom of the icon in the column of x, a whole number of blocks.
int SurfaceAt(const WorldIconStyle& style, const PixelNoise& noise, int x) {
    const int column = x / Block * Block;
    float height = style.ground;
    if (style.shape != WorldIconStyle::Shape::Flat) {
        height += style.hills * noise.Smooth(column, 0, 16);
    }
    if (style.shape == WorldIconStyle::Shape::Island) {
        // Half a block moves the sample to the middle of the column; the sine then lowers the land
        // towards both edges.
        const float across = (column + Block * 0.5f) / WorldIconSize;
        height *= std::sin(across * 3.14159265f) * 1.3f;
    }
    const int pixels = int(height * WorldIconSize);
    // Rounding down makes terraces: flat ground of 0.4 gives 25 pixels, which becomes 24.
    return pixels / Block * Block;
}

Color32 SkyAt(const WorldIconStyle& style, int x, int y) {
    const float sunX = x - WorldIconSize * 0.75f;
    const float sunY = y - WorldIconSize * 0.2f;
    // A disc of radius 6 around x 48, y 12.8, with y counted from the top.
    if (sunX * sunX + sunY * sunY < 36.0f) {
        return Sun;
    }
    return Mix(style.sky, style.horizon, float(y) / WorldIconSize);
}

// Depth 0 is the topmost ground pixel; halving both coordinates gives grain in squares of two
// pixels.
Color32 GroundAt(const WorldIconStyle& style, const PixelNoise& noise, int x, int depth) {
    const Color32 base = depth < GrassDepth ? style.grass : style.soil;
    return Shade(base, 0.85f + 0.3f * noise.Value(x / 2, depth / 2));
}

}  // namespace

Canvas PaintWorldIcon(const WorldIconStyle& style) {
    const PixelNoise heights(style.seed);
    const PixelNoise grain(style.seed + 1);
    // With -1 the sea test below fails for every row.
    const int seaLevel = style.water < 0 ? -1 : int(style.water * WorldIconSize);
    Canvas icon(WorldIconSize, WorldIconSize);
    for (int x = 0; x < WorldIconSize; ++x) {
        const int surface = SurfaceAt(style, heights, x);
        for (int y = 0; y < WorldIconSize; ++y) {
            const int fromBottom = WorldIconSize - 1 - y;
            Color32 color = fromBottom < surface
                                ? GroundAt(style, grain, x, surface - 1 - fromBottom)
                                : SkyAt(style, x, y);
            if (fromBottom < seaLevel && fromBottom >= surface) {
                color = Mix(color, Sea, SeaOpacity);
            }
            icon.Set(x, y, color);
        }
    }
    return icon;
}

}  // namespace Tarrowind::Content
