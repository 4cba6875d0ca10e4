#pragma once

#include <cstdint>

#include "voxel/Block.h"

namespace VoxelEngine {

class IChunkObject;
class World;

// A cube of 8 x 8 x 8 blocks of a world, made by the world. Its blocks live by value in one array
// of 512 in the world's block storage; each slot is filled from the world bytes when first read.
class Chunk {
public:
    static constexpr int Size = 8;
    static constexpr int BaseTwoSize = 3;
    static constexpr int Mask = 7;
    static constexpr int BlockCount = Size * Size * Size;

    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    World& WorldRef() const { return *_worldRef; }
    // World coordinates of the first block: chunk index x 8.
    int Wx() const { return _wx; }
    int Wy() const { return _wy; }
    int Wz() const { return _wz; }

    // Local coordinates 0..7 give this chunk's block; any other value (negatives included)
    // is read through the world, so neighbours across chunk borders work from any chunk.
    Block& operator()(int lx, int ly, int lz);
    // Copies the block into the slot and makes it this chunk's; ignored outside 0..7.
    // Does not touch the world bytes (World::Set does).
    void Set(int lx, int ly, int lz, const Block& block);

    // Marks the chunk object dirty: it rebuilds in the after-update pass of the next frame.
    // Nothing happens without a chunk object.
    void SetDirty();
    // Clears the chunk object's meshes and rebuilds them now; nothing without a chunk object.
    void RefreshChunkMesh();

    IChunkObject* GetChunkObject() const { return _chunkObject; }
    // Also stores this chunk in the object's own chunk reference.
    void SetChunkObject(IChunkObject* chunkObject);

    // Model instances the world holds for this chunk's blocks.
    int ModelInstanceCount() const { return _modelInstanceCount; }

private:
    friend class World;

    Chunk() = default;
    void Place(World& world, int cx, int cy, int cz, Block* blocks);
    // Local coordinates must lie within 0..7.
    Block& CachedBlock(int lx, int ly, int lz);
    Block& ReadThroughWorld(int lx, int ly, int lz) const;
    Block& Store(int lx, int ly, int lz, const Block& block);
    void FillFromWorldBytes(Block& slot, int lx, int ly, int lz);
    // y varies fastest: generation and the light passes walk columns.
    static int SlotIndex(int lx, int ly, int lz) { return (lx << 6) | (lz << 3) | ly; }

    World* _worldRef = nullptr;
    Block* _blocks = nullptr;  // in the world's BlockStorage
    std::int16_t _wx = 0;
    std::int16_t _wy = 0;
    std::int16_t _wz = 0;
    IChunkObject* _chunkObject = nullptr;
    int _modelInstanceCount = 0;
};

inline IBlockModel* Block::ModelInstance() const {
    if (_chunk == nullptr || _chunk->ModelInstanceCount() == 0) {
        return nullptr;
    }
    return FindModelInstance();
}

inline Block& Chunk::operator()(int lx, int ly, int lz) {
    if (((lx | ly | lz) & ~Mask) != 0) {
        return ReadThroughWorld(lx, ly, lz);
    }
    return CachedBlock(lx, ly, lz);
}

inline Block& Chunk::CachedBlock(int lx, int ly, int lz) {
    Block& block = _blocks[SlotIndex(lx, ly, lz)];
    if (!block.IsInSlot()) [[unlikely]] {
        FillFromWorldBytes(block, lx, ly, lz);
    }
    return block;
}

inline Block& Chunk::Store(int lx, int ly, int lz, const Block& block) {
    Block& slot = _blocks[SlotIndex(lx, ly, lz)];
    slot.StoreInSlot(block, *this);
    return slot;
}

}  // namespace VoxelEngine
