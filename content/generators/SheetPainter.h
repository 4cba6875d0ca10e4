#pragma once

#include <optional>

#include "Canvas.h"
#include "TilePainter.h"

namespace Tarrowind::Content {

// Tiles on each side of the block atlas, and the frames of the debris sheet.
constexpr int AtlasTiles = 8;
constexpr int DebrisColumns = 8;
constexpr int DebrisFrames = 32;

// The material of atlas tile n (left to right, top to bottom); nothing for a free tile.
std::optional<TileArt> AtlasTile(int tile);
// The material of debris frame n.
TileArt DebrisFrame(int frame);

// 8 × 8 tiles, tile n at column n mod 8 and row n div 8 from the top; free tiles stay clear.
Canvas PaintAtlas();
// 8 × 4 frames laid out as the atlas tiles: chunks of the frame's material on clear ground.
Canvas PaintDebrisSheet();

}  // namespace Tarrowind::Content
