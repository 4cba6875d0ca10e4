#pragma once

#include "Canvas.h"

namespace Tarrowind::Content {

// Pixels on each side of an atlas tile and of a debris frame.
constexpr int TileSize = 16;

// The materials the painter draws. Metal and clay appear only as debris and on furniture icons.
enum class TileArt {
    Dirt,
    GrassTop,
    GrassSide,
    Stone,
    Lava,
    Bark,
    TreeRings,
    WoodPlanks,
    RedBrick,
    Foliage,
    LightGreenFoliage,
    BlueFoliage,
    RedFoliage,
    HardStone,
    GrayBrick,
    Sand,
    DarkWoodPlanks,
    Glass,
    Bush,
    BrickBelowGrayBrick,
    GrayBrickBelowBrick,
    Lamp,
    Water,
    Light,
    Red,
    Orange,
    Yellow,
    Green,
    Blue,
    Purple,
    Pink,
    White,
    Black,
    Gray,
    Missing,
    Metal,
    Clay,
};

// One TileSize square of pixel art, the same pixels on every run. Foliage, bush and glass have
// clear gaps; water is translucent; every other material is opaque.
Canvas PaintTile(TileArt art);

}  // namespace Tarrowind::Content
