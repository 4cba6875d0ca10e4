#pragma once

#include <vector>

#include "render/FloodTargets.h"
#include "voxel/Vector3i.h"

namespace VoxelEngine {

class Block;
class World;

// Light bytes after the world changes: a sky-light pass over columns gives full light to the open
// blocks above each column's first covering block, light sources brighten a cube around them, and
// a flood carries light into darker open blocks, losing 51 per step. Light changes go through
// Block::SetLight (clamped, chunk dirtied, written through), type changes through Block::SetType;
// both touch only blocks that belong to a chunk, never the sentinels. Positions are world block
// coordinates.
// The light-source list and the blocks' `visited` marks are process-wide: one light update at a
// time, never during a mesh build. Main thread only.
class BlockLighting {
public:
    // The spread of an update after one block changed.
    static constexpr int LightSpread() { return _lightSpread; }

    // Sky-light pass and light sources for the columns within lightSpread + 1 of worldPos
    // (x and z; y is not used). The inner columns (within lightSpread) are first reset to 51.
    static void UpdateHeightMap(World& world, const Vector3i& worldPos, int lightSpread);
    // A flood from every block of the same columns as UpdateHeightMap, which runs first.
    static void LightningFloodArea(World& world, const Vector3i& worldPos, int lightSpread);
    // Sky-light pass for one column, with water covering it; resets nothing, floods nothing.
    static void UpdateHeightColumn(World& world, int x, int z);
    // For Lava, Lamp and Light only: 255 on the block and on every Water or open block of the
    // 5 x 5 x 5 cube around it, each of their chunks dirtied.
    static void SetBlockLight(World& world, Block& block);
    // Collects a Lamp or Light block for the end of the current sky-light pass.
    static void MarkLightBlockIfNeeded(Block& block);
    // One flood step at (x, y, z). With a first-step block, that block only hands `light` on to
    // its neighbours; without one, the block at (x, y, z) takes light - 51 when that is brighter.
    static void LightningFlood(World& world, int x, int y, int z, int light, Block* firstStepBlock);

    // The light sources found by the last sky-light pass, in the order found.
    static const std::vector<Block*>& LightBlocks() { return _lightBlocks; }
    // Forgets them; the end of a world session calls it.
    static void ClearLightBlocks();

private:
    static constexpr int _lightSpread = 5;

    static void SkyLightColumn(World& world, int wx, int wz, bool inner);
    static void FloodColumn(World& world, int wx, int wz, int i, int k);
    static void FloodInto(World& world, int x, int y, int z, int light);
    static void TakeFloodLight(World& world, Block& block, int x, int y, int z, int light,
                               int down);
    static void FloodNeighbours(World& world, int x, int y, int z, int light, int down);

    static inline std::vector<Block*> _lightBlocks;
    static inline FloodTargets _floodTargets;
};

}  // namespace VoxelEngine
