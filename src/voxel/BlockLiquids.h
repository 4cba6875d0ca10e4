#pragma once

#include "voxel/IBlockLiquids.h"

namespace VoxelEngine {

// The catalogue's liquid reactions done by BlockBase: the lava reaction of new water, water
// tasks through the water queue, and water flowing into emptied cells.
class BlockLiquids : public IBlockLiquids {
public:
    bool UpdateLavaToHardStoneIfNeeded(Block& water) override;
    void FloodBlock(Block& water, int steps) override;
    void UpdateWaterNeighbor(Block& block) override;
};

// Installs one process-wide BlockLiquids, so that placing water floods and removing a block lets
// water flow in.
void InstallBlockLiquids();

}  // namespace VoxelEngine
