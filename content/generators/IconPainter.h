#pragma once

#include "Canvas.h"
#include "TilePainter.h"

namespace Tarrowind::Content {

// Pixels on each side of a block icon.
constexpr int IconSize = 32;

// The furniture families, each drawn as one silhouette for all its orientation variants.
enum class FurnitureShape {
    Door,
    MedievalDoor,
    MetalDoor,
    Window,
    MedievalWindow,
    Table,
    Chair,
    Bed,
    Vase1,
    Vase2,
    Vase3
};

// A cube seen from above and the front-left: the top face from `top`, the two visible sides
// from `side`, shaded darker to the right. `height` 0.5 draws a half block (the side tile
// squeezed to half height).
Canvas PaintCubeIcon(const Canvas& top, const Canvas& side, float height = 1.0f);
// A tile shown flat and upright, as cross-drawn foliage stands in the world.
Canvas PaintSpriteIcon(const Canvas& tile);
// A front view of the piece of furniture in its material's colours, with a dark outline.
Canvas PaintFurnitureIcon(FurnitureShape shape);

}  // namespace Tarrowind::Content
