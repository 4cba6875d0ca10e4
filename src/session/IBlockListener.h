#pragma once

#include <map>

#include "voxel/BlockType.h"

namespace VoxelEngine {

// Told of the player's block edits, in the order the listeners registered.
class IBlockListener {
public:
    virtual ~IBlockListener() = default;

    virtual void OnBlockCreated(BlockType type) = 0;
    virtual void OnBlockRemoved(BlockType type) = 0;
    virtual void OnBlockChanged(BlockType type) = 0;
    // How many blocks of each type one tool use destroyed.
    virtual void OnMultipleBlocksRemoved(const std::map<BlockType, int>& counts) = 0;
};

}  // namespace VoxelEngine
