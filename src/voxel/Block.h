#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "voxel/BlockRules.h"
#include "voxel/BlockType.h"
#include "voxel/Vector3i.h"

namespace Platform {
class Template;
}

namespace VoxelEngine {

class Chunk;
class IBlockModel;

// One cell of the world: a cache over its two bytes in the world bytes. Every change made
// through SetType and SetLight is written straight back. Blocks live by value in their chunk's
// array and never move, so references to them stay valid for the world's lifetime; a block is
// not copyable (World::Set and Chunk::Set copy a new block into the existing slot).
// 16 bytes: the coordinates are 16-bit, so worlds stay below 32,768 blocks on every axis.
class Block {
public:
    static constexpr int MinLight = 51;
    static constexpr int MaxLight = 255;

    // Light starts at 255 for Height and WorldBound, at 51 for every other type; no chunk.
    constexpr Block(BlockType type, int wx, int wy, int wz);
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
    // bound to its cell; a block without a chunk has none. Inline in Chunk.h: null at once in a
    // chunk that holds no model.
    IBlockModel* ModelInstance() const;
    void SetModelInstance(IBlockModel* instance);

    // --- Block catalogue ---------------------------------------------------------------------
    // The type rules on this block's type, and what the record of its type in
    // BlockTypes::Instance() holds. Without a catalogue or a record the lookups find nothing
    // (zero tiles, no templates, no fill). Defined in BlockCatalogueOps.cpp.

    bool IsSolid() const { return BlockRules::IsSolid(Type()); }
    bool ShouldRender() const { return BlockRules::ShouldRender(Type()); }
    bool IsTranslucent() const { return BlockRules::IsTranslucent(Type()); }
    bool IsCutout() const { return BlockRules::IsCutout(Type()); }
    bool IsCollapsedBlock() const { return BlockRules::IsCollapsedBlock(Type()); }
    bool IsAsteriskTranslucent() const { return BlockRules::IsAsteriskTranslucent(Type()); }
    static constexpr bool IsAsteriskTranslucentBlock(BlockType type) {
        return BlockRules::IsAsteriskTranslucentBlock(type);
    }
    bool IsCutoutCollisionBlock() const { return BlockRules::IsCutoutCollisionBlock(Type()); }
    bool IsSemiTranslucentBlock() const { return BlockRules::IsSemiTranslucentBlock(Type()); }
    bool IsLight() const { return BlockRules::IsLight(Type()); }
    bool Indestructible() const { return BlockRules::Indestructible(Type()); }
    bool IsHalfBlock() const { return BlockRules::IsHalfBlock(Type()); }
    static constexpr bool IsHalfBlock(BlockType type) { return BlockRules::IsHalfBlock(type); }
    BlockVolume Volume() const { return BlockRules::Volume(Type()); }

    glm::vec2 TextureBottomUV() const;
    glm::vec2 TextureTopUV() const;
    glm::vec2 TextureSideUV() const;
    glm::vec2 TextureUV() const;
    const std::shared_ptr<Platform::Template>& DestroyParticle() const;
    const std::shared_ptr<Platform::Template>& Model() const;
    // The type's model template is present.
    bool Has3DModel() const;
    // Offsets of the other cells the type's model occupies.
    const std::vector<Vector3i>& GetModelFillArea() const;
    bool CannotAttachBlocks() const;

    // Places `type` here (see BlockBase::Create) when its model has room; otherwise, on the first
    // run, at the first of the type's alternative anchors that takes it. `onFinished` receives
    // the cell placed at or tried; it can run more than once for one placement, once per nested
    // attempt that had room. Callers pass firstRun = true.
    bool Create(BlockType type, const std::function<void(Block&)>& onFinished, bool firstRun);
    // Every cell of the type's model fill holds water, Air or Height; always for a type without
    // fill or a block without a chunk.
    bool HasEnoughRoomToSpawn3DModel(BlockType type);
    // Removes this block (see BlockBase::Destroy); `light` tints the destroy effect.
    bool Destroy(std::uint8_t light);
    // Model lifecycle, run by the mesh builder for every block it visits: without a model
    // instance, spawns one from the pool and marks its fill cells ModelFill, then relights.
    void Spawn3DModel();
    // Gives the instance back, empties the fill of the type it was set up for, then relights.
    void Destroy3DModel();
    void Set3DModelLight();
    // Lets water above or beside this block flow into it.
    void UpdateWaterNeighbor();

private:
    friend class BlockStorage;
    friend class Chunk;
    friend class World;

    // An empty chunk slot: no chunk until the slot is first read or written. Trivial, so that
    // all-zero bytes are an empty slot (see BlockStorage).
    Block() = default;
    static constexpr std::uint8_t InitialLight(BlockType type) {
        return type == BlockType::Height || type == BlockType::WorldBound ? MaxLight : MinLight;
    }
    void StoreInSlot(const Block& source, Chunk& chunk);
    void StoreInWorldBytes() const;
    // The world's table lookup behind ModelInstance; the block has a chunk.
    IBlockModel* FindModelInstance() const;
    // Marks the chunk dirty and writes the light through; the block has a chunk.
    void PublishLight() const;

    // A chunk pointer in six bytes: x86-64 user-space addresses take 48 bits. Two plain
    // fields, so that a block being built stays in registers.
    class [[gnu::packed, gnu::aligned(2)]] ChunkAddress {
    public:
        ChunkAddress() = default;
        constexpr ChunkAddress(std::nullptr_t) : _low(0), _high(0) {}
        ChunkAddress& operator=(const Chunk* chunk) {
            const auto address = reinterpret_cast<std::uintptr_t>(chunk);
            _low = static_cast<std::uint32_t>(address);
            _high = static_cast<std::uint16_t>(address >> 32);
            return *this;
        }
        operator Chunk*() const {
            return reinterpret_cast<Chunk*>(std::uintptr_t{_low} | std::uintptr_t{_high} << 32);
        }
        Chunk* operator->() const {
            return *this;
        }

    private:
        std::uint32_t _low;
        std::uint16_t _high;
    };
    static_assert(sizeof(void*) == 8 && sizeof(ChunkAddress) == 6);

    // A stored block's light is at least MinLight; an empty slot's bytes are all zero.
    bool IsInSlot() const { return _light != 0; }

    ChunkAddress _chunk;

public:
    // Scratch mark of the light flood; nothing else reads it. False in a new block.
    bool visited;

private:
    std::uint8_t _byteType;
    std::int16_t _wx;
    std::int16_t _wy;
    std::int16_t _wz;
    std::uint8_t _light;
};

constexpr Block::Block(BlockType type, int wx, int wy, int wz)
    : _chunk(nullptr),
      visited(false),
      _byteType(static_cast<std::uint8_t>(type)),
      _wx(static_cast<std::int16_t>(wx)),
      _wy(static_cast<std::int16_t>(wy)),
      _wz(static_cast<std::int16_t>(wz)),
      _light(InitialLight(type)) {}

// Inline so that a new block lit before it is stored stays in registers.
inline void Block::SetLight(int light) {
    const int clamped = light < MinLight ? MinLight : (light > MaxLight ? MaxLight : light);
    if (clamped == _light) {
        return;
    }
    _light = static_cast<std::uint8_t>(clamped);
    if (_chunk != nullptr) {
        PublishLight();
    }
}

// The fields in two words, in their order: two stores rather than one a field.
inline void Block::StoreInSlot(const Block& source, Chunk& chunk) {
    const auto address = reinterpret_cast<std::uintptr_t>(&chunk);
    const std::uint64_t head = (address & ((std::uint64_t{1} << 48) - 1)) |
                               std::uint64_t{source.visited} << 48 |
                               std::uint64_t{source._byteType} << 56;
    const std::uint64_t tail = std::uint64_t{static_cast<std::uint16_t>(source._wx)} |
                               std::uint64_t{static_cast<std::uint16_t>(source._wy)} << 16 |
                               std::uint64_t{static_cast<std::uint16_t>(source._wz)} << 32 |
                               std::uint64_t{source._light} << 48;
    std::memcpy(static_cast<void*>(this), &head, sizeof(head));
    std::memcpy(static_cast<void*>(reinterpret_cast<char*>(this) + sizeof(head)), &tail,
                sizeof(tail));
}

}  // namespace VoxelEngine
