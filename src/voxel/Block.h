#pragma once

#include <cstdint>

#include "voxel/BlockType.h"
#include "voxel/Vector3i.h"

namespace VoxelEngine {

class Chunk;
class Custom3DModel;

// One cell of the world: a cache over its two bytes in the world bytes. Every change made
// through SetType and SetLight is written straight back. Blocks live by value in their chunk's
// array and never move, so references to them stay valid for the world's lifetime; a block is
// not copyable (World::Set and Chunk::Set copy a new block into the existing slot).
// 24 bytes: the coordinates are 16-bit, so worlds stay below 32,768 blocks on every axis.
class Block {
public:
    static constexpr int MinLight = 51;
    static constexpr int MaxLight = 255;

    // Light starts at 255 for Height and WorldBound, at 51 for every other type; no chunk.
    Block(BlockType type, int wx, int wy, int wz);
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Null for the world's sentinels and for a block never stored in a chunk.
    Chunk* GetChunk() const { return _chunk; }

    int Wx() const { return _wx; }
    int Wy() const { return _wy; }
    int Wz() const { return _wz; }
    Vector3i Position() const { return {_wx, _wy, _wz}; }

    BlockType Type() const { return static_cast<BlockType>(_byteType); }
    std::uint8_t ByteType() const { return _byteType; }
    // Writes through to the world bytes; marks no chunk dirty (callers do).
    void SetType(BlockType type);

    // 51 (darkest) .. 255 (full sky light).
    std::uint8_t Light() const { return _light; }
    // Clamps to 51..255. A change marks the chunk dirty and writes through to the world bytes.
    void SetLight(int light);

    // The spawned model of a furniture block, or null. Kept by the world beside the block and
    // bound to its cell; a block without a chunk has none.
    Custom3DModel* ModelInstance() const;
    void SetModelInstance(Custom3DModel* instance);

    // Scratch mark of the light flood; nothing else reads it.
    bool visited = false;

private:
    friend class Chunk;

    // An empty chunk slot: no chunk until the slot is first read or written.
    Block() = default;
    void StoreInSlot(const Block& source, Chunk& chunk);
    void StoreInWorldBytes() const;

    Chunk* _chunk = nullptr;
    std::int16_t _wx = 0;
    std::int16_t _wy = 0;
    std::int16_t _wz = 0;
    std::uint8_t _byteType = 0;
    std::uint8_t _light = 0;
};

inline void Block::StoreInSlot(const Block& source, Chunk& chunk) {
    visited = source.visited;
    _chunk = &chunk;
    _wx = source._wx;
    _wy = source._wy;
    _wz = source._wz;
    _byteType = source._byteType;
    _light = source._light;
}

}  // namespace VoxelEngine
