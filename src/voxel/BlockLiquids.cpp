/*
 * Forwards the installed liquid interface to BlockBase's static operations, so that Block reaches
 * them without naming them; floods go through the water queue, while neighbour updates start on
 * the chunk object.
 */
#include "voxel/BlockLiquids.h"

#include "voxel/BlockBase.h"
#include "voxel/TaskQueueManager.h"

namespace VoxelEngine {

bool BlockLiquids::UpdateLavaToHardStoneIfNeeded(Block& water) {
    return BlockBase::UpdateLavaToHardStoneIfNeeded(water);
}

void BlockLiquids::FloodBlock(Block& water, int steps) {
    TaskQueueManager::RunOnWaterFlood(BlockBase::FloodBlock(water, steps));
}

void BlockLiquids::UpdateWaterNeighbor(Block& block) {
    BlockBase::UpdateWaterNeighbor(block);
}

void InstallBlockLiquids() {
    // Static because Install is given its address, which must stay valid after this function
    // returns.
    static BlockLiquids liquids;
    IBlockLiquids::Install(&liquids);
}

}  // namespace VoxelEngine
