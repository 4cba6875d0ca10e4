/*
 * Paints the picture of one block material at a time as a square canvas of TileSize pixels,
 * entirely from code. PaintTile chooses by material and either calls a dedicated painter or passes
 * colours and strengths to a shared one such as Speckled or Leaves. The irregular patterns take
 * their noise from NoiseFor, which derives the seed from the material, so no state passes between
 * calls. Row 0 is the top of a tile throughout. Composite tiles are built from finished canvases,
 * by copying pixels from one to the other.
 */
#include "TilePainter.h"

#include <cmath>

#include "PixelNoise.h"

namespace Tarrowind::Content {

namespace {

using Platform::Color32;

// Also serves as the tile's centre in the round patterns, which assumes an even TileSize.
constexpr int Half = TileSize / 2;

// Seeds of neighbouring materials lie 131 apart, so layers 0 to 130 of one never share a seed with
// another. The seed uses the enum's numeric value: reordering TileArt changes the grain of the
// tiles.
PixelNoise NoiseFor(TileArt art, std::uint32_t layer = 0) {
    return PixelNoise(0x5eed0000u + std::uint32_t(art) * 131u + layer, TileSize);
}

// The base colour varied per pixel by up to ±`amount` of its brightness.
Canvas Speckled(TileArt art, Color32 base, float amount) {
    Canvas tile(TileSize, TileSize);
    const PixelNoise grain = NoiseFor(art);
    const PixelNoise patches = NoiseFor(art, 1);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            // Per-pixel grain and broader patches come from separate layers, so that they vary
            // independently. The weights add up to 1, which keeps n within 0 to 1.
            const float n = 0.6f * grain.Value(x, y) + 0.4f * patches.Smooth(x, y, 4);
            // Maps n from 0..1 to -1..1 before scaling. With an amount of 0.14, n = 0.75 gives a
            // factor of 1.07 and n = 0.5 leaves the base colour as it is.
            tile.Set(x, y, Shade(base, 1.0f + amount * (2.0f * n - 1.0f)));
        }
    }
    return tile;
}

// Rows of bricks four pixels high, every other row shifted by half a brick, with mortar lines.
Canvas Bricks(TileArt art, Color32 brick, Color32 mortar) {
    Canvas tile = Speckled(art, brick, 0.12f);
    for (int y = 0; y < TileSize; ++y) {
        const int row = y / 4;
        const int shift = (row % 2) * 4;
        for (int x = 0; x < TileSize; ++x) {
            // The last pixel row of each course is mortar, leaving three rows of brick. Upright
            // joints fall at x = 0, 8 and so on in even courses, and at x = 4, 12 and so on in the
            // shifted ones.
            if (y % 4 == 3 || (x + shift) % 8 == 0) {
                tile.Set(x, y, mortar);
            }
        }
    }
    return tile;
}

// Horizontal boards four pixels high with dark seams and a joint in each board.
Canvas Planks(TileArt art, Color32 wood) {
    Canvas tile(TileSize, TileSize);
    const PixelNoise grain = NoiseFor(art);
    for (int y = 0; y < TileSize; ++y) {
        const int board = y / 4;
        // Moves the joint by five pixels from board to board so that the joints don't line up: 3,
        // 8, 13, and then 18, which wraps to 2 in a 16-pixel tile.
        const int joint = (board * 5 + 3) % TileSize;
        for (int x = 0; x < TileSize; ++x) {
            // The sample point moves four times as far per row as per column, so the tone changes
            // slowly along a board and quickly across it, which reads as horizontal grain.
            const float streak = grain.Smooth(x * 4, y * 16, 8);
            Color32 color = Shade(wood, 0.88f + 0.2f * streak);
            if (y % 4 == 3 || x == joint) {
                color = Shade(wood, 0.55f);
            }
            tile.Set(x, y, color);
        }
    }
    return tile;
}

// Leaves of two shades with clear holes where the noise is low.
Canvas Leaves(TileArt art, Color32 leaf, float holes) {
    Canvas tile(TileSize, TileSize);
    const PixelNoise grain = NoiseFor(art);
    const PixelNoise clumps = NoiseFor(art, 1);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            const float n = 0.5f * grain.Value(x, y) + 0.5f * clumps.Smooth(x, y, 4);
            // Pixels below the threshold are never set and keep the new canvas's clear state, so a
            // higher value of holes gives a sparser tile. With 0.38, grain 0.2 and clumps 0.5
            // average 0.35 and leave a hole, while grain 0.3 gives 0.4 and a leaf.
            if (n >= holes) {
                // The shade is read from a shifted position. At the same position it would follow
                // the hole test, and the darker leaves would mostly be the ones cut away.
                tile.Set(x, y, Shade(leaf, 0.7f + 0.6f * grain.Value(x + 7, y + 3)));
            }
        }
    }
    return tile;
}

// Lays a ragged grass fringe over dirt. Both layers use the same material seeds, colours and
// strengths as the Dirt and GrassTop cases of PaintTile, so their pixels match those tiles; a
// colour changed there must be changed here too.
Canvas GrassSide() {
    Canvas tile = Speckled(TileArt::Dirt, {134, 96, 67, 255}, 0.14f);
    const Canvas grass = Speckled(TileArt::GrassTop, {95, 159, 53, 255}, 0.14f);
    const PixelNoise fringe = NoiseFor(TileArt::GrassSide);
    for (int x = 0; x < TileSize; ++x) {
        // One noise value per column gives a fringe 3 to 5 pixels deep for values below 1: 0.7
        // gives 3 + int(2.1) = 5.
        const int depth = 3 + int(fringe.Value(x, 0) * 3.0f);
        for (int y = 0; y < depth; ++y) {
            tile.Set(x, y, grass.Get(x, y));
        }
    }
    return tile;
}

Canvas Lava() {
    Canvas tile(TileSize, TileSize);
    const PixelNoise flow = NoiseFor(TileArt::Lava);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            // Broad flows carry most of the weight and finer detail the rest; the sum stays within
            // 0 to 1, the range from dark red to yellow.
            const float n = 0.7f * flow.Smooth(x, y, 8) + 0.3f * flow.Smooth(x, y, 2);
            tile.Set(x, y, Mix({190, 40, 10, 255}, {255, 210, 60, 255}, n));
        }
    }
    return tile;
}

Canvas Bark() {
    Canvas tile(TileSize, TileSize);
    const PixelNoise grooves = NoiseFor(TileArt::Bark);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            // Dividing y by 4 gives four rows the same value, so a groove is an upright streak
            // four pixels long. The threshold darkens roughly three columns in ten in each band.
            const bool groove = grooves.Value(x, y / 4) < 0.3f;
            tile.Set(x, y,
                     Shade({102, 81, 51, 255}, groove ? 0.65f : 0.9f + 0.2f * grooves.Value(x, y)));
        }
    }
    return tile;
}

Canvas TreeRings() {
    Canvas tile(TileSize, TileSize);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            // The half pixel puts the centre between the two middle pixels, so the rings come out
            // symmetrical.
            const float dx = x - Half + 0.5f;
            const float dy = y - Half + 0.5f;
            const int ring = int(std::sqrt(dx * dx + dy * dy));
            const bool edge = x == 0 || y == 0 || x == TileSize - 1 || y == TileSize - 1;
            // Rings are whole-pixel distances from the centre, and every third is dark: a distance
            // of 3.5 falls in ring 3 and is dark, 4.2 in ring 4 and is light. The outermost pixels
            // take Bark's base colour instead.
            Color32 color = ring % 3 == 0 ? Color32{150, 115, 66, 255} : Color32{186, 150, 94, 255};
            tile.Set(x, y, edge ? Color32{102, 81, 51, 255} : color);
        }
    }
    return tile;
}

// The upper half from `top`, the lower half from `bottom`.
Canvas Stacked(const Canvas& top, const Canvas& bottom) {
    // Starts from a copy of the lower picture, so only the upper rows need replacing. Both
    // canvases must be TileSize square.
    Canvas tile = bottom;
    for (int y = 0; y < Half; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            tile.Set(x, y, top.Get(x, y));
        }
    }
    return tile;
}

Canvas Glass() {
    Canvas tile(TileSize, TileSize);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            const bool frame = x == 0 || y == 0 || x == TileSize - 1 || y == TileSize - 1;
            // Pixels with equal x + y form diagonals, here two close together near the upper left
            // and one further down. The frame is tested first, so the glints stop at it.
            const bool glint = x + y == 6 || x + y == 8 || x + y == 20;
            if (frame) {
                tile.Set(x, y, {196, 226, 236, 255});
            } else if (glint) {
                tile.Set(x, y, {235, 248, 255, 140});
            } else {
                // The low alpha keeps the pane nearly clear, while the glints are denser and the
                // frame is opaque.
                tile.Set(x, y, {200, 230, 245, 28});
            }
        }
    }
    return tile;
}

// A bright core fading to `rim` inside a dark frame.
Canvas Glowing(Color32 core, Color32 rim, Color32 frame) {
    Canvas tile(TileSize, TileSize);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            const float dx = x - Half + 0.5f;
            const float dy = y - Half + 0.5f;
            // Towards the corners the distance exceeds Half, so t is capped at 1 to keep the mix
            // from running past the rim colour.
            const float t = std::fmin(1.0f, std::sqrt(dx * dx + dy * dy) / Half);
            const bool edge = x <= 1 || y <= 1 || x >= TileSize - 2 || y >= TileSize - 2;
            tile.Set(x, y, edge ? frame : Mix(core, rim, t));
        }
    }
    return tile;
}

Canvas Water() {
    Canvas tile(TileSize, TileSize);
    const PixelNoise waves = NoiseFor(TileArt::Water);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            // Doubling x squeezes the pattern to half its width.
            const float n = waves.Smooth(x * 2, y, 8);
            Color32 color = Mix({30, 80, 190, 170}, {70, 130, 230, 170}, n);
            // The highest values become pale crests with a sharp edge instead of blending in, and
            // are slightly less transparent than the rest.
            if (n > 0.8f) {
                color = {150, 190, 250, 180};
            }
            tile.Set(x, y, color);
        }
    }
    return tile;
}

// Magenta and black squares of four pixels, used both for the Missing material and for a value
// that PaintTile has no case for.
Canvas Checks() {
    Canvas tile(TileSize, TileSize);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            const bool magenta = (x / 4 + y / 4) % 2 == 0;
            tile.Set(x, y, magenta ? Color32{255, 0, 255, 255} : Color32{0, 0, 0, 255});
        }
    }
    return tile;
}

Canvas Metal() {
    Canvas tile = Speckled(TileArt::Metal, {150, 156, 164, 255}, 0.06f);
    // Light top and left edges against dark bottom and right ones make the plate look raised. The
    // write order settles the shared corners: the last pass sets the top right and bottom left
    // light again, and only the bottom right stays dark.
    for (int i = 0; i < TileSize; ++i) {
        tile.Set(i, 0, {200, 205, 210, 255});
        tile.Set(0, i, {200, 205, 210, 255});
        tile.Set(i, TileSize - 1, {90, 94, 100, 255});
        tile.Set(TileSize - 1, i, {90, 94, 100, 255});
    }
    // Each pass sets an upper and a lower rivet, giving four placed symmetrically, three pixels in
    // from the edges.
    for (int rivet : {3, TileSize - 4}) {
        tile.Set(rivet, 3, {220, 224, 230, 255});
        tile.Set(rivet, TileSize - 4, {220, 224, 230, 255});
    }
    return tile;
}

// The slight speckle of 5% keeps plain colours from looking entirely flat.
Canvas Plain(TileArt art, Color32 color) {
    return Speckled(art, color, 0.05f);
}

}  // namespace

Canvas PaintTile(TileArt art) {
    switch (art) {
        case TileArt::Dirt:
            return Speckled(art, {134, 96, 67, 255}, 0.14f);
        case TileArt::GrassTop:
            return Speckled(art, {95, 159, 53, 255}, 0.14f);
        case TileArt::GrassSide:
            return GrassSide();
        case TileArt::Stone:
            return Speckled(art, {125, 125, 125, 255}, 0.18f);
        case TileArt::Lava:
            return Lava();
        case TileArt::Bark:
            return Bark();
        case TileArt::TreeRings:
            return TreeRings();
        case TileArt::WoodPlanks:
            return Planks(art, {168, 135, 82, 255});
        case TileArt::RedBrick:
            return Bricks(art, {156, 62, 46, 255}, {205, 195, 182, 255});
        case TileArt::Foliage:
            return Leaves(art, {58, 128, 40, 255}, 0.38f);
        case TileArt::LightGreenFoliage:
            return Leaves(art, {112, 184, 62, 255}, 0.38f);
        case TileArt::BlueFoliage:
            return Leaves(art, {62, 104, 176, 255}, 0.38f);
        case TileArt::RedFoliage:
            return Leaves(art, {176, 52, 40, 255}, 0.38f);
        case TileArt::HardStone:
            return Speckled(art, {52, 46, 54, 255}, 0.25f);
        case TileArt::GrayBrick:
            return Bricks(art, {122, 122, 128, 255}, {78, 78, 82, 255});
        case TileArt::Sand:
            return Speckled(art, {219, 205, 150, 255}, 0.08f);
        case TileArt::DarkWoodPlanks:
            return Planks(art, {92, 63, 39, 255});
        case TileArt::Glass:
            return Glass();
        case TileArt::Bush:
            // The higher threshold gives the bush more gaps than the foliage tiles, which use
            // 0.38.
            return Leaves(art, {46, 104, 34, 255}, 0.5f);
        case TileArt::BrickBelowGrayBrick:
            // Stacked takes the upper picture first, so grey brick goes on top here and red brick
            // below; the next case swaps them.
            return Stacked(PaintTile(TileArt::GrayBrick), PaintTile(TileArt::RedBrick));
        case TileArt::GrayBrickBelowBrick:
            return Stacked(PaintTile(TileArt::RedBrick), PaintTile(TileArt::GrayBrick));
        case TileArt::Lamp:
            return Glowing({255, 236, 160, 255}, {230, 170, 60, 255}, {70, 56, 40, 255});
        case TileArt::Water:
            return Water();
        case TileArt::Light:
            return Glowing({255, 255, 250, 255}, {225, 230, 210, 255}, {200, 204, 190, 255});
        case TileArt::Red:
            return Plain(art, {200, 40, 40, 255});
        case TileArt::Orange:
            return Plain(art, {235, 130, 30, 255});
        case TileArt::Yellow:
            return Plain(art, {240, 215, 50, 255});
        case TileArt::Green:
            return Plain(art, {60, 170, 60, 255});
        case TileArt::Blue:
            return Plain(art, {45, 85, 200, 255});
        case TileArt::Purple:
            return Plain(art, {130, 60, 180, 255});
        case TileArt::Pink:
            return Plain(art, {240, 140, 180, 255});
        case TileArt::White:
            return Plain(art, {240, 240, 240, 255});
        case TileArt::Black:
            return Plain(art, {30, 30, 32, 255});
        case TileArt::Gray:
            return Plain(art, {128, 128, 128, 255});
        case TileArt::Missing:
            return Checks();
        case TileArt::Metal:
            return Metal();
        case TileArt::Clay:
            return Speckled(art, {184, 102, 64, 255}, 0.1f);
    }
    // Reached only by a value without a case. As the switch has no default label, compilers can
    // warn when a new TileArt is not handled.
    return Checks();
}

}  // namespace Tarrowind::Content
