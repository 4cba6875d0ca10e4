/*
 * Builds two picture sheets from fixed tables in which an entry's index is its cell, counted left
 * to right and then down. PaintAtlas pastes whole tiles, while PaintDebrisSheet pastes frames that
 * PaintDebris has cut into scattered chunks. AtlasTile and DebrisFrame answer from the same
 * tables, so moving an entry changes the picture and the lookup together.
 */
#include "SheetPainter.h"

#include <algorithm>
#include <array>

#include "PixelNoise.h"

namespace Tarrowind::Content {

namespace {

// The README's atlas table, tile by tile.
constexpr std::array AtlasArt = {
    TileArt::Dirt,
    TileArt::GrassTop,
    TileArt::GrassSide,
    TileArt::Stone,
    TileArt::Lava,
    TileArt::Bark,
    TileArt::TreeRings,
    TileArt::WoodPlanks,
    TileArt::RedBrick,
    TileArt::Foliage,
    TileArt::LightGreenFoliage,
    TileArt::BlueFoliage,
    TileArt::RedFoliage,
    TileArt::HardStone,
    TileArt::GrayBrick,
    TileArt::Sand,
    TileArt::DarkWoodPlanks,
    TileArt::Glass,
    TileArt::Bush,
    TileArt::BrickBelowGrayBrick,
    TileArt::GrayBrickBelowBrick,
    TileArt::Lamp,
    TileArt::Water,
    TileArt::Light,
    TileArt::Red,
    TileArt::Orange,
    TileArt::Yellow,
    TileArt::Green,
    TileArt::Blue,
    TileArt::Purple,
    TileArt::Pink,
    TileArt::White,
    TileArt::Black,
    TileArt::Gray,
    TileArt::Missing,
};

// The README's debris table, frame by frame.
constexpr std::array<TileArt, DebrisFrames> DebrisArt = {
    TileArt::Dirt,        TileArt::GrassTop,   TileArt::Stone,
    TileArt::Lava,        TileArt::Bark,       TileArt::WoodPlanks,
    TileArt::RedBrick,    TileArt::Foliage,    TileArt::LightGreenFoliage,
    TileArt::BlueFoliage, TileArt::RedFoliage, TileArt::HardStone,
    TileArt::GrayBrick,   TileArt::Sand,       TileArt::DarkWoodPlanks,
    TileArt::Glass,       TileArt::Bush,       TileArt::Red,
    TileArt::Orange,      TileArt::Yellow,     TileArt::Green,
    TileArt::Blue,        TileArt::Purple,     TileArt::Pink,
    TileArt::White,       TileArt::Black,      TileArt::Gray,
    TileArt::Lamp,        TileArt::Water,      TileArt::Light,
    TileArt::Metal,       TileArt::Clay,
};

// Chunks may overlap, so a frame can show fewer separate pieces.
constexpr int DebrisChunks = 5;
// Keeps glass debris visible.
constexpr std::uint8_t MinDebrisAlpha = 120;

// Square chunks of the material scattered over a clear frame, with the material's own gaps.
Canvas PaintDebris(int frame) {
    const Canvas material = PaintTile(DebrisArt[frame]);
    // The frame number is part of the seed, so frames scatter differently yet come out the same on
    // each run.
    const PixelNoise scatter(0xdeb0000u + std::uint32_t(frame));
    Canvas debris(TileSize, TileSize);
    for (int chunk = 0; chunk < DebrisChunks; ++chunk) {
        // Value stays below 1, so the size is 3, 4 or 5.
        const int size = 3 + int(scatter.Value(chunk, 0) * 3.0f);
        // The range leaves at least one clear pixel on either side of the chunk, so neighbouring
        // frames in the sheet do not touch.
        const int left = 1 + int(scatter.Value(chunk, 1) * float(TileSize - size - 2));
        const int top = 1 + int(scatter.Value(chunk, 2) * float(TileSize - size - 2));
        for (int y = top; y < top + size; ++y) {
            for (int x = left; x < left + size; ++x) {
                Platform::Color32 color = material.Get(x, y);
                // Gaps must be skipped before alpha is raised, or the minimum below would turn
                // them into visible pixels.
                if (color.a == 0) {
                    continue;
                }
                color.a = std::max<std::uint8_t>(color.a, MinDebrisAlpha);
                debris.Set(x, y, color);
            }
        }
    }
    return debris;
}

}  // namespace

std::optional<TileArt> AtlasTile(int tile) {
    // The limit is the table's length, not the number of cells in the atlas.
    if (tile < 0 || tile >= int(AtlasArt.size())) {
        return std::nullopt;
    }
    return AtlasArt[tile];
}

// The frame is not checked here and must lie in 0 to DebrisFrames - 1.
TileArt DebrisFrame(int frame) {
    return DebrisArt[frame];
}

Canvas PaintAtlas() {
    Canvas atlas(AtlasTiles * TileSize, AtlasTiles * TileSize);
    for (int tile = 0; tile < int(AtlasArt.size()); ++tile) {
        // The remainder gives the column and the quotient the row. Cells past the end of the table
        // stay clear.
        atlas.Paste(PaintTile(AtlasArt[tile]), tile % AtlasTiles * TileSize,
                    tile / AtlasTiles * TileSize);
    }
    return atlas;
}

Canvas PaintDebrisSheet() {
    // The column count must divide the frame count evenly, or the last partial row would fall
    // outside the sheet and be dropped.
    Canvas sheet(DebrisColumns * TileSize, DebrisFrames / DebrisColumns * TileSize);
    for (int frame = 0; frame < DebrisFrames; ++frame) {
        sheet.Paste(PaintDebris(frame), frame % DebrisColumns * TileSize,
                    frame / DebrisColumns * TileSize);
    }
    return sheet;
}

}  // namespace Tarrowind::Content
