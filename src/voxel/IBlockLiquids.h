#pragma once

namespace VoxelEngine {

class Block;

// The liquid reactions that follow a block change. One process-wide implementation is
// installed by the liquids code; without one the catalogue skips these steps. Main thread only.
class IBlockLiquids {
public:
    virtual ~IBlockLiquids() = default;

    // `water` has just become water: lava below it turns to hard stone and the water
    // evaporates. True when that happened.
    virtual bool UpdateLavaToHardStoneIfNeeded(Block& water) = 0;
    // Starts the water task that moves or spreads `water`, on the water queue.
    virtual void FloodBlock(Block& water, int steps) = 0;
    // The block has been emptied: water above or beside it may flow in, from the end of the
    // frame.
    virtual void UpdateWaterNeighbor(Block& block) = 0;

    // Null when none is installed.
    static IBlockLiquids* Installed();
    // Null uninstalls. The caller keeps the object alive while it is installed.
    static void Install(IBlockLiquids* liquids);
};

}  // namespace VoxelEngine
