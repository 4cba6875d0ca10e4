#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/Task.h"
#include "voxel/Block.h"
#include "voxel/BlockStorage.h"
#include "voxel/Chunk.h"
#include "voxel/Vector3i.h"

namespace Platform {
class Component;
class Transform;
}  // namespace Platform

namespace VoxelEngine {

class IBlockModel;
class IChunkObject;

// The block grid: chunks of 8 x 8 x 8 blocks over the world bytes, two bytes per block (type,
// light) at index 2i and 2i + 1 with i = x + sizeX * (y + sizeY * z). The bytes are the
// authority; blocks are created on first read as a cache over them. Reads never fail: outside
// the world box they give the WorldBound sentinel, beyond the chunk grid the Unknown sentinel.
// Main thread only, except LoadAsync.
class World {
public:
    // Sizes the chunk grid and overwrites the shared VisibleX, VisibleY, VisibleZ; the world box
    // starts as the grid (8 blocks per chunk), all bytes zero: every block reads as Dirt, 51.
    // An empty id becomes "default". `worldAsset` names the packed world data, empty for none.
    // Chunk counts must lie within 0..4096.
    World(std::string id, std::string worldAsset, int visibleX, int visibleY, int visibleZ);
    // Waits for loads still running on worker threads.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Chunk counts of the latest world constructed (24, 4, 24 at start-up).
    static int VisibleX() { return _visibleX; }
    static int VisibleY() { return _visibleY; }
    static int VisibleZ() { return _visibleZ; }

    int WorldVisibleSizeX() const { return _worldVisibleSizeX; }
    int WorldVisibleSizeY() const { return _worldVisibleSizeY; }
    int WorldVisibleSizeZ() const { return _worldVisibleSizeZ; }
    const std::string& Id() const { return _id; }
    const std::string& WorldAsset() const { return _worldAsset; }

    // Never fails; the same position gives the same block object for the world's lifetime.
    Block& operator()(int wx, int wy, int wz);
    Block& operator()(const Vector3i& position) {
        return (*this)(position.x, position.y, position.z);
    }
    // Copies the block into the cell's slot (the block keeps its own coordinates: construct it
    // with the cell's) and writes its type and light into the world bytes. Ignored outside the
    // chunk grid, negative coordinates included.
    void Set(int wx, int wy, int wz, const Block& block);
    void Set(const Vector3i& position, const Block& block) {
        Set(position.x, position.y, position.z, block);
    }
    // Writes the block's type and light at its own coordinates; ignored outside the world box.
    void UpdateBlockInWorldBytes(const Block& block);

    // The chunk index of a position inside the world box and the grid, else (0, 0, 0).
    Vector3i GetChunkIndex(const Vector3i& worldPosition) const;
    // (x & 7, y & 7, z & 7).
    static Vector3i WorldToChunkPosition(const Vector3i& worldPosition);

    // Marks the chunk dirty; nothing outside the grid.
    void RefreshChunkMeshByIndex(const Vector3i& chunkIndex);
    // Marks the position's chunk dirty, then each face neighbour the block touches (local
    // coordinate 0 or 7), in the order y, x, z.
    void RefreshNeighborChunksIfNeeded(const Vector3i& worldPosition);
    // After a block changed: light around it with a spread of 5 (when lighting is installed),
    // then the neighbour refresh, then `complete`. Nothing for a null block.
    void RefreshChunkMesh(Block* block, const std::function<void()>& complete);
    // Light with spread = radius, then the neighbour refresh of every position of the cube
    // centre +- radius, then `complete`.
    void RefreshAreaMesh(const Vector3i& center, int radius, const std::function<void()>& complete);
    // Builds the chunk's mesh into the chunk object, then links the two both ways.
    // The chunk index must lie inside the grid.
    void CreateChunkMesh(int cx, int cy, int cz, IChunkObject& chunkObject);

    // Every chunk, cx outermost, then cy, then cz.
    std::span<Chunk> Chunks() { return {_chunks.get(), _chunkCount}; }
    // The chunk index must lie inside the grid.
    Chunk& ChunkAt(int cx, int cy, int cz) { return _chunks[cx * _strideX + cy * _strideY + cz]; }

    std::span<std::uint8_t> WorldInBytes() { return _worldInBytes; }
    std::span<const std::uint8_t> WorldInBytes() const { return _worldInBytes; }

    Platform::Transform* WorldTransform() const { return _worldTransform; }
    void SetWorldTransform(Platform::Transform* transform) { _worldTransform = transform; }

    // Writes the world file now (the game passes true, false: the save file in the save folder)
    // and logs "[Voxel] World Saved in: <ms> ms". I/O failures propagate as
    // std::filesystem::filesystem_error; the previous file then stays whole.
    void SaveSync(bool useDataExtension, bool isWorldEditor);
    // Loads the save file on a worker thread under the world's load lock, then calls
    // complete(true), or complete(false) when the load failed; the callback runs on that thread
    // and must only record the outcome. Nothing may touch the world until it has run. In
    // lockstep (Platform::Lockstep) it has run when this returns.
    void LoadAsync(std::function<void(bool)> complete);
    // Why the last LoadAsync failed, empty after a success; read it once its callback has run.
    const std::string& LoadError() const { return _loadError; }
    // How many bytes of block data the last file loaded lacked (they read as zeros).
    std::uint64_t MissingBytes() const { return _missingBytes; }
    // Reads directoryPath / fileName; any failure is thrown as WorldLoadException.
    void Load(const std::filesystem::path& directoryPath, const std::string& fileName);
    // Replaces the sizes and the world bytes with a world file read from the stream; the chunk
    // grid, the shared counts and the blocks cached so far stay. Throws WorldLoadException and
    // then leaves the world as it was.
    void LoadFromStream(std::istream& stream);
    // A task to run on `starter`: looks the packed world named by WorldAsset up as a binary
    // asset and loads it; complete(false) when it is missing or unreadable.
    Platform::Task LoadFromAssetBundle(Platform::Component& starter,
                                       std::function<void(bool)> complete);

private:
    friend class Block;
    friend class Chunk;

    static constexpr int _sizeOfBlockInBytes = 2;
    static constexpr int LightSpread = 5;

    Block& Sentinel(int wx, int wy, int wz);
    bool InsideWorldBox(int wx, int wy, int wz) const;
    bool InsideGrid(int cx, int cy, int cz) const;
    std::size_t ByteIndex(int wx, int wy, int wz) const;
    // Builds the slot parts for the grid and the world box.
    void BuildSlotParts();
    // Type and light bytes of a cell; zeros outside the world box.
    std::pair<std::uint8_t, std::uint8_t> CellBytes(int wx, int wy, int wz) const;
    // The sum of the slot parts of a cell; every coordinate must lie below the parts' count.
    std::uintptr_t PartsOf(unsigned ux, unsigned uy, unsigned uz) const {
        return _slotParts[ux].x + _slotParts[uy].y + _slotParts[uz].z;
    }
    bool InsideParts(unsigned ux, unsigned uy, unsigned uz) const {
        return ((ux | uy | uz) & _partsMask) == 0;
    }
    // The read of a cell inside the grid whose slot is still empty.
    Block& FillSlot(int wx, int wy, int wz);
    void RunLightSteps(const Vector3i& center, int spread);

    IBlockModel* ModelInstanceOf(const Block& block) const;
    void SetModelInstanceOf(const Block& block, IBlockModel* instance);

    static inline int _visibleX = 24;
    static inline int _visibleY = 4;
    static inline int _visibleZ = 24;

    int _worldVisibleSizeX = 0;
    int _worldVisibleSizeY = 0;
    int _worldVisibleSizeZ = 0;
    int _gridX = 0;
    int _gridY = 0;
    int _gridZ = 0;
    int _strideX = 0;
    int _strideY = 0;
    std::unique_ptr<Chunk[]> _chunks;
    std::size_t _chunkCount = 0;
    BlockStorage _blockStorage;
    // Every chunk's slots, 512 per chunk in chunk order.
    Block* _blocks = nullptr;
    // Per coordinate, its part on each axis of the address of its cell's slot, plus OutsideBox
    // beyond the world box; beyond the chunk grid only OutsideGrid. A power-of-two count, so
    // that one mask tests the three coordinates: the accessors load little besides the parts.
    struct SlotParts {
        std::uintptr_t x, y, z;
    };
    static constexpr std::uintptr_t OutsideBox = std::uintptr_t{1} << 56;
    static constexpr std::uintptr_t OutsideGrid = std::uintptr_t{1} << 59;
    std::unique_ptr<SlotParts[]> _slotParts;
    unsigned _partsMask = ~0u;
    Block _worldBoundBlock{BlockType::WorldBound, 0, 0, 0};
    Block _unknownBlock{BlockType::Unknown, 0, 0, 0};
    std::vector<std::uint8_t> _worldInBytes;
    std::uint64_t _missingBytes = 0;
    std::string _loadError;
    std::string _id;
    std::string _worldAsset;
    Platform::Transform* _worldTransform = nullptr;
    std::unordered_map<const Block*, IBlockModel*> _modelInstances;
    std::mutex _loadThreadLock;
    std::vector<std::thread> _loadThreads;
};

inline Block& World::operator()(int wx, int wy, int wz) {
    const auto ux = static_cast<unsigned>(wx);
    const auto uy = static_cast<unsigned>(wy);
    const auto uz = static_cast<unsigned>(wz);
    if (InsideParts(ux, uy, uz)) [[likely]] {
        const std::uintptr_t address = PartsOf(ux, uy, uz);
        if (address < OutsideBox) [[likely]] {
            Block& slot = *reinterpret_cast<Block*>(address);
            if (slot.IsInSlot()) [[likely]] {
                return slot;
            }
            return FillSlot(wx, wy, wz);
        }
    }
    return Sentinel(wx, wy, wz);
}

// Everything the stores need is read first: they could alias any of it.
inline void World::Set(int wx, int wy, int wz, const Block& block) {
    const auto ux = static_cast<unsigned>(wx);
    const auto uy = static_cast<unsigned>(wy);
    const auto uz = static_cast<unsigned>(wz);
    if (!InsideParts(ux, uy, uz)) {
        return;
    }
    const std::uintptr_t parts = PartsOf(ux, uy, uz);
    if (parts >= OutsideGrid) {
        return;
    }
    Block* const slot = reinterpret_cast<Block*>(parts & (OutsideBox - 1));
    Chunk& chunk = _chunks[static_cast<std::size_t>(slot - _blocks) / Chunk::BlockCount];
    const bool insideBox = InsideWorldBox(block.Wx(), block.Wy(), block.Wz());
    std::uint8_t* const bytes =
        insideBox ? &_worldInBytes[ByteIndex(block.Wx(), block.Wy(), block.Wz())] : nullptr;
    const std::uint8_t type = block.ByteType();
    const std::uint8_t light = block.Light();
    slot->StoreInSlot(block, chunk);
    if (bytes != nullptr) {
        bytes[0] = type;
        bytes[1] = light;
    }
}

inline void World::UpdateBlockInWorldBytes(const Block& block) {
    if (!InsideWorldBox(block.Wx(), block.Wy(), block.Wz())) {
        return;
    }
    const std::size_t index = ByteIndex(block.Wx(), block.Wy(), block.Wz());
    _worldInBytes[index] = block.ByteType();
    _worldInBytes[index + 1] = block.Light();
}

inline bool World::InsideWorldBox(int wx, int wy, int wz) const {
    return static_cast<unsigned>(wx) < static_cast<unsigned>(_worldVisibleSizeX) &&
           static_cast<unsigned>(wy) < static_cast<unsigned>(_worldVisibleSizeY) &&
           static_cast<unsigned>(wz) < static_cast<unsigned>(_worldVisibleSizeZ);
}

inline std::size_t World::ByteIndex(int wx, int wy, int wz) const {
    const auto sizeX = static_cast<std::size_t>(_worldVisibleSizeX);
    const auto sizeY = static_cast<std::size_t>(_worldVisibleSizeY);
    const std::size_t i =
        static_cast<std::size_t>(wx) +
        sizeX * (static_cast<std::size_t>(wy) + sizeY * static_cast<std::size_t>(wz));
    return i * _sizeOfBlockInBytes;
}

}  // namespace VoxelEngine
