/*
 * Carries block changes out to the owning chunk and world. PublishLight and FindModelInstance
 * require a chunk; without one, SetType changes only the block itself and SetModelInstance does
 * nothing.
 */
#include "voxel/Block.h"

#include "voxel/Chunk.h"
#include "voxel/World.h"

namespace VoxelEngine {

void Block::SetType(BlockType type) {
    _byteType = static_cast<std::uint8_t>(type);
    StoreInWorldBytes();
}

void Block::PublishLight() const {
    _chunk->SetDirty();
    StoreInWorldBytes();
}

IBlockModel* Block::FindModelInstance() const {
    return _chunk->WorldRef().ModelInstanceOf(*this);
}

void Block::SetModelInstance(IBlockModel* instance) {
    if (_chunk != nullptr) {
        _chunk->WorldRef().SetModelInstanceOf(*this, instance);
    }
}

void Block::StoreInWorldBytes() const {
    if (_chunk != nullptr) {
        _chunk->WorldRef().UpdateBlockInWorldBytes(*this);
    }
}

}  // namespace VoxelEngine
