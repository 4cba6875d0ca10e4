/*
 * Places a chunk in its world, guards writes to its slots, fills slots from the world bytes and
 * forwards mesh requests to the chunk object. Place must run first, since the other block access
 * relies on its world, array and origin.
 */
#include "voxel/Chunk.h"

#include "voxel/IChunkObject.h"
#include "voxel/World.h"

namespace VoxelEngine {

void Chunk::Place(World& world, int cx, int cy, int cz, Block* blocks) {
    _worldRef = &world;
    _blocks = blocks;
    _wx = static_cast<std::int16_t>(cx * Size);
    _wy = static_cast<std::int16_t>(cy * Size);
    _wz = static_cast<std::int16_t>(cz * Size);
}

void Chunk::Set(int lx, int ly, int lz, const Block& block) {
    // One test covers all three: 8 sets a bit above the mask, and so does any negative value.
    if (((lx | ly | lz) & ~Mask) == 0) {
        Store(lx, ly, lz, block);
    }
}

void Chunk::SetDirty() {
    if (_chunkObject != nullptr) {
        _chunkObject->SetDirty();
    }
}

void Chunk::RefreshChunkMesh() {
    if (_chunkObject != nullptr) {
        _chunkObject->RebuildMesh(*this);
    }
}

void Chunk::SetChunkObject(IChunkObject* chunkObject) {
    _chunkObject = chunkObject;
    if (chunkObject != nullptr) {
        chunkObject->SetChunk(this);
    }
}

Block& Chunk::ReadThroughWorld(int lx, int ly, int lz) const {
    // With _wx 16, local x -1 becomes world x 15, in the neighbouring chunk.
    return (*_worldRef)(lx + _wx, ly + _wy, lz + _wz);
}

void Chunk::FillFromWorldBytes(Block& slot, int lx, int ly, int lz) {
    const int wx = lx + _wx;
    const int wy = ly + _wy;
    const int wz = lz + _wz;
    const auto [type, light] = _worldRef->CellBytes(wx, wy, wz);
    const Block created(static_cast<BlockType>(type), wx, wy, wz);
    slot.StoreInSlot(created, *this);
    // Darker cells are raised to MinLight.
    slot._light = static_cast<std::uint8_t>(light < Block::MinLight ? Block::MinLight : light);
}

}  // namespace VoxelEngine
