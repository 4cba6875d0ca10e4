/*
 * Fills the per-type cache of atlas tiles from the block catalogue and computes a tile's corner
 * coordinates. Reset sets the catalogue, and the first lookup of a type after it goes through Ask.
 */
#include "render/AtlasTiles.h"

#include "voxel/BlockBase.h"
#include "voxel/BlockTypes.h"

namespace VoxelEngine {

namespace {

// Atlas tiles are 0.125 wide; coordinates stay 0.001 inside the tile.
constexpr float TileSize = 0.125f;
constexpr float TileInset = 0.001f;

}  // namespace

// Tile (0.25, 0.5) gives u from 0.251 to 0.374 and v from 0.501 to 0.624.
AtlasTiles::Coordinates AtlasTiles::CornersOf(glm::vec2 tile) {
    const float nearU = tile.x + TileInset;
    const float nearV = tile.y + TileInset;
    const float farU = (tile.x + TileSize) + -TileInset;
    const float farV = (tile.y + TileSize) + -TileInset;
    return {nearU, nearV, nearU, farV, farU, farV, farU, nearV};
}

void AtlasTiles::Reset(const BlockTypes* catalogue) {
    _catalogue = catalogue;
    // Clearing the flags is enough: Ask overwrites a type's old tiles before they are returned.
    _known.fill(false);
}

void AtlasTiles::Ask(BlockType type) {
    const BlockBase* record = _catalogue != nullptr ? _catalogue->GetBlockType(type) : nullptr;
    Faces& faces = _faces[static_cast<std::uint8_t>(type)];
    if (record == nullptr) {
        // A type without a record gets tile (0, 0) on all faces and still counts as known, so it
        // is not asked for again until Reset.
        faces.fill({0, 0});
    } else {
        const glm::vec2 general = record->TextureUV();
        faces = {record->TextureTopUV(),
                 record->TextureBottomUV(),
                 record->TextureSideUV(),
                 general,
                 general,
                 general};
    }
    _known[static_cast<std::uint8_t>(type)] = true;
}

}  // namespace VoxelEngine
