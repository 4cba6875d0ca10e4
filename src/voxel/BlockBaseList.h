#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockType.h"

namespace VoxelEngine {

// One entry of a block list: the record of one type.
class BlockBaseListItem {
public:
    BlockBaseListItem(BlockType type, std::shared_ptr<VoxelEngine::BlockBase> blockBase)
        : _type(type), _blockBase(std::move(blockBase)) {}

    BlockType Type() const { return _type; }
    const std::shared_ptr<VoxelEngine::BlockBase>& BlockBase() const { return _blockBase; }

private:
    BlockType _type;
    std::shared_ptr<VoxelEngine::BlockBase> _blockBase;
};

// The block records of one world, in list order; a later item of a type replaces an earlier
// one when the catalogue is built. Made from JSON by LoadBlockBaseList (VoxelAssetLoader.h).
class BlockBaseList : public Platform::Asset {
public:
    BlockBaseList(std::string name, std::vector<BlockBaseListItem> list)
        : Asset(std::move(name)), _list(std::move(list)) {}

    const std::vector<BlockBaseListItem>& List() const { return _list; }

private:
    std::vector<BlockBaseListItem> _list;
};

}  // namespace VoxelEngine
