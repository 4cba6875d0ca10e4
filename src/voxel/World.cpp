/*
 * Lays out the chunk grid, builds the address tables that block access sums up, marks chunks for
 * remeshing after edits, and moves the world bytes to and from files and packed assets. One slot
 * array lies under the whole grid, and BuildSlotParts turns its base address, the strides and the
 * box sizes into a table entry per coordinate. It must run again whenever the box sizes change.
 * Load, LoadAsync and LoadFromAssetBundle all lead to LoadFromStream, which swaps sizes and bytes
 * together and then rebuilds the tables. RefreshChunkMesh and RefreshAreaMesh run the light steps
 * before they mark chunks dirty.
 */
#include "voxel/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/assets/BinaryAsset.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Lockstep.h"
#include "platform/core/Log.h"
#include "voxel/IChunkObject.h"
#include "voxel/IWorldLighting.h"
#include "voxel/MemoryStreamBuffer.h"
#include "voxel/WorldFileFormat.h"
#include "voxel/WorldLoadException.h"
#include "voxel/WorldSaveFileController.h"

namespace VoxelEngine {

namespace {

// Lets callers pass no callback: calling an empty std::function would throw
// std::bad_function_call.
template <class... Args>
void Invoke(const std::function<void(Args...)>& callback, Args... args) {
    if (callback) {
        callback(args...);
    }
}

// The name is taken by value so that it lives in the coroutine's frame. `assets` and `found` are
// references and must outlive the task; LoadFromAssetBundle keeps `found` in its own frame while
// it awaits. An empty name leaves `found` as it was.
Platform::Task FindBinaryAsset(const Platform::AssetTable& assets, std::string name,
                               std::shared_ptr<Platform::BinaryAsset>& found) {
    if (!name.empty()) {
        found = assets.Find<Platform::BinaryAsset>(name);
    }
    co_return;
}

// 4096 chunks of 8 keep every block coordinate within 16 bits.
constexpr int MaxChunkCount = 4096;

// Called from the constructor's initialiser list, so bad counts throw before any storage is made.
// Zero is allowed and gives an empty grid. The first factor is widened so that the product is not
// computed in int.
std::size_t CheckedChunkCount(int x, int y, int z) {
    for (const int count : {x, y, z}) {
        if (count < 0 || count > MaxChunkCount) {
            throw std::invalid_argument("chunk counts must lie within 0..4096");
        }
    }
    return static_cast<std::size_t>(x) * y * z;
}

}  // namespace

World::World(std::string id, std::string worldAsset, int visibleX, int visibleY, int visibleZ)
    : _blockStorage(CheckedChunkCount(visibleX, visibleY, visibleZ)) {
    _visibleX = visibleX;
    _visibleY = visibleY;
    _visibleZ = visibleZ;
    _gridX = visibleX;
    _gridY = visibleY;
    _gridZ = visibleZ;
    // A chunk's index is cx * _strideX + cy * _strideY + cz. In a 24 x 4 x 24 grid the strides are
    // 96 and 24, so chunk (1, 2, 3) has index 96 + 48 + 3 = 147.
    _strideX = visibleY * visibleZ;
    _strideY = visibleZ;

    _chunkCount = static_cast<std::size_t>(visibleX) * _strideX;
    _blocks = _blockStorage.ConstructArrays();
    _chunks.reset(new Chunk[_chunkCount]);
    for (int cx = 0; cx < visibleX; ++cx) {
        for (int cy = 0; cy < visibleY; ++cy) {
            for (int cz = 0; cz < visibleZ; ++cz) {
                // The pointer difference below is the chunk's index, so chunk 147 owns the 512
                // slots from 147 * 512 = 75264 on. BuildSlotParts computes the same layout and
                // must stay in step with it.
                Chunk& chunk = ChunkAt(cx, cy, cz);
                chunk.Place(*this, cx, cy, cz,
                            _blocks + (&chunk - _chunks.get()) * Chunk::BlockCount);
            }
        }
    }

    _worldVisibleSizeX = visibleX * Chunk::Size;
    _worldVisibleSizeY = visibleY * Chunk::Size;
    _worldVisibleSizeZ = visibleZ * Chunk::Size;
    _worldInBytes.assign(static_cast<std::size_t>(_worldVisibleSizeX) * _worldVisibleSizeY *
                             _worldVisibleSizeZ * _sizeOfBlockInBytes,
                         0);
    // Must follow the lines above: it reads _blocks, the strides, the grid and the box sizes.
    BuildSlotParts();

    _id = id.empty() ? "default" : std::move(id);
    _worldAsset = std::move(worldAsset);
}

// The workers use this object, and destroying a std::thread that is still joinable would end the
// program. Outside lockstep, finished loads stay in the list until here.
World::~World() {
    for (std::thread& thread : _loadThreads) {
        thread.join();
    }
}

// The box is tested first: with a grid 192 blocks wide and a loaded box of 256, x = 200 gives
// Unknown and x = 300 gives WorldBound. Each sentinel is one shared block at (0, 0, 0), so its
// position says nothing about the cell asked for.
Block& World::Sentinel(int wx, int wy, int wz) {
    return InsideWorldBox(wx, wy, wz) ? _unknownBlock : _worldBoundBlock;
}

// As unsigned, a negative index becomes huge (-1 is 4294967295), so one comparison per axis covers
// both ends.
bool World::InsideGrid(int cx, int cy, int cz) const {
    return static_cast<unsigned>(cx) < static_cast<unsigned>(_gridX) &&
           static_cast<unsigned>(cy) < static_cast<unsigned>(_gridY) &&
           static_cast<unsigned>(cz) < static_cast<unsigned>(_gridZ);
}

void World::BuildSlotParts() {
    // The longest side in blocks, rounded up to a power of two: 24 x 4 x 24 chunks give 192, hence
    // 256 entries. The 1 keeps the table from being empty for an empty grid.
    const auto count = std::bit_ceil(static_cast<unsigned>(
        std::max({_gridX * Chunk::Size, _gridY * Chunk::Size, _gridZ * Chunk::Size, 1})));
    // The chunk's index x 512 plus the local cell's Chunk::SlotIndex, in bytes.
    const auto part = [](unsigned w, int gridSize, int boxSize, int chunkStride,
                         int localSlot) -> std::uintptr_t {
        if (w >= static_cast<unsigned>(gridSize)) {
            return OutsideGrid;
        }
        // Adding the three axis parts gives the slot only as long as SlotIndex(x, y, z) equals the
        // sum of its three single-axis values. With _strideX = 96, x = 10 lies in chunk column 1
        // at local 2, so its part is 96 * 512 + SlotIndex(2, 0, 0) slots.
        const std::size_t slot =
            (w >> Chunk::BaseTwoSize) * static_cast<std::size_t>(chunkStride) * Chunk::BlockCount +
            static_cast<std::size_t>(localSlot);
        // Three OutsideBox flags add up to 3 * 2^56, still below OutsideGrid at 2^59, so a sum
        // shows which limit was passed.
        return slot * sizeof(Block) + (w >= static_cast<unsigned>(boxSize) ? OutsideBox : 0);
    };
    // Added to the x part alone, so that each sum holds the base address once.
    const auto blocks = reinterpret_cast<std::uintptr_t>(_blocks);
    _slotParts.reset(new SlotParts[count]);
    for (unsigned w = 0; w < count; ++w) {
        const int local = static_cast<int>(w & Chunk::Mask);
        _slotParts[w] = {
            blocks + part(w, _gridX * Chunk::Size, _worldVisibleSizeX, _strideX,
                          Chunk::SlotIndex(local, 0, 0)),
            part(w, _gridY * Chunk::Size, _worldVisibleSizeY, _strideY,
                 Chunk::SlotIndex(0, local, 0)),
            part(w, _gridZ * Chunk::Size, _worldVisibleSizeZ, 1, Chunk::SlotIndex(0, 0, local))};
    }
    // The bits that no table index has. With 256 entries, any coordinate of 256 or more, or a
    // negative one, sets at least one of them.
    _partsMask = ~(count - 1);
}

// Splits each coordinate into chunk and local cell: 13 is chunk 1, local 5. ChunkAt has no range
// check; the read operator gets here only after the tables have placed the cell inside the grid.
Block& World::FillSlot(int wx, int wy, int wz) {
    return ChunkAt(wx >> Chunk::BaseTwoSize, wy >> Chunk::BaseTwoSize, wz >> Chunk::BaseTwoSize)
        .CachedBlock(wx & Chunk::Mask, wy & Chunk::Mask, wz & Chunk::Mask);
}

std::pair<std::uint8_t, std::uint8_t> World::CellBytes(int wx, int wy, int wz) const {
    if (!InsideWorldBox(wx, wy, wz)) {
        return {0, 0};
    }
    // In a 192 x 32 x 192 box, cell (1, 2, 3) is i = 1 + 192 * (2 + 32 * 3) = 18817, so its type
    // is at byte 37634 and its light at 37635.
    const std::size_t index = ByteIndex(wx, wy, wz);
    return {_worldInBytes[index], _worldInBytes[index + 1]};
}

Vector3i World::GetChunkIndex(const Vector3i& worldPosition) const {
    const Vector3i index{worldPosition.x >> Chunk::BaseTwoSize,
                         worldPosition.y >> Chunk::BaseTwoSize,
                         worldPosition.z >> Chunk::BaseTwoSize};
    // Both tests are needed, as a loaded box can be larger or smaller than the grid. The fallback
    // (0, 0, 0) is also the first chunk's own index, so the result alone does not tell whether the
    // position was inside.
    if (!InsideWorldBox(worldPosition.x, worldPosition.y, worldPosition.z) ||
        !InsideGrid(index.x, index.y, index.z)) {
        return {0, 0, 0};
    }
    return index;
}

Vector3i World::WorldToChunkPosition(const Vector3i& worldPosition) {
    return {worldPosition.x & Chunk::Mask, worldPosition.y & Chunk::Mask,
            worldPosition.z & Chunk::Mask};
}

// The range test lets RefreshNeighborChunksIfNeeded step past the grid's edge, to -1 or _gridX,
// without checks of its own.
void World::RefreshChunkMeshByIndex(const Vector3i& chunkIndex) {
    if (InsideGrid(chunkIndex.x, chunkIndex.y, chunkIndex.z)) {
        ChunkAt(chunkIndex.x, chunkIndex.y, chunkIndex.z).SetDirty();
    }
}

// Position (8, 5, 15) is chunk (1, 0, 1), local (0, 5, 7): it marks that chunk, then (0, 0, 1)
// along x and (1, 0, 2) along z. A block touches at most one neighbour per axis, so at most four
// chunks are marked.
void World::RefreshNeighborChunksIfNeeded(const Vector3i& worldPosition) {
    const Vector3i index = GetChunkIndex(worldPosition);
    const Vector3i local = WorldToChunkPosition(worldPosition);
    RefreshChunkMeshByIndex(index);
    const auto refreshNeighbour = [&](int localCoordinate, const Vector3i& step) {
        if (localCoordinate == 0) {
            RefreshChunkMeshByIndex(index - step);
        } else if (localCoordinate == Chunk::Mask) {
            RefreshChunkMeshByIndex(index + step);
        }
    };
    refreshNeighbour(local.y, {0, 1, 0});
    refreshNeighbour(local.x, {1, 0, 0});
    refreshNeighbour(local.z, {0, 0, 1});
}

void World::RunLightSteps(const Vector3i& center, int spread) {
    if (IWorldLighting* lighting = IWorldLighting::Installed()) {
        lighting->UpdateHeightMap(*this, center, spread);
        lighting->LightningFloodArea(*this, center, spread);
    }
}

void World::RefreshChunkMesh(Block* block, const std::function<void()>& complete) {
    if (block == nullptr) {
        return;
    }
    // The block's own coordinates decide what is refreshed, so they must be those of its cell. For
    // a null block `complete` is not called either.
    const Vector3i position = block->Position();
    RunLightSteps(position, LightSpread);
    RefreshNeighborChunksIfNeeded(position);
    Invoke(complete);
}

void World::RefreshAreaMesh(const Vector3i& center, int radius,
                            const std::function<void()>& complete) {
    // Runs once for the whole cube, while the loops visit (2 * radius + 1)^3 positions, 1331 for
    // radius 5, and mark the same chunks repeatedly. A negative radius skips the loops but still
    // reaches the light steps and `complete`.
    RunLightSteps(center, radius);
    for (int x = center.x - radius; x <= center.x + radius; ++x) {
        for (int y = center.y - radius; y <= center.y + radius; ++y) {
            for (int z = center.z - radius; z <= center.z + radius; ++z) {
                RefreshNeighborChunksIfNeeded({x, y, z});
            }
        }
    }
    Invoke(complete);
}

void World::CreateChunkMesh(int cx, int cy, int cz, IChunkObject& chunkObject) {
    Chunk& chunk = ChunkAt(cx, cy, cz);
    chunkObject.RebuildMesh(chunk);
    chunk.SetChunkObject(&chunkObject);
}

// Keyed by the block's address, which works because a cell's block stays in its slot; a copy of
// the block finds nothing.
IBlockModel* World::ModelInstanceOf(const Block& block) const {
    const auto found = _modelInstances.find(&block);
    return found != _modelInstances.end() ? found->second : nullptr;
}

// Keeps the chunk's count equal to the map entries of its blocks: erase returns 0 for a block
// without an entry, and replacing an instance does not count as an insertion. The block must
// belong to a chunk.
void World::SetModelInstanceOf(const Block& block, IBlockModel* instance) {
    Chunk& chunk = *block.GetChunk();
    if (instance == nullptr) {
        chunk._modelInstanceCount -= static_cast<int>(_modelInstances.erase(&block));
    } else if (_modelInstances.insert_or_assign(&block, instance).second) {
        ++chunk._modelInstanceCount;
    }
}

void World::SaveSync(bool useDataExtension, bool isWorldEditor) {
    const auto start = std::chrono::steady_clock::now();
    WorldSaveFileController::SaveWorld(_id, _worldInBytes, _worldVisibleSizeX, _worldVisibleSizeY,
                                       _worldVisibleSizeZ, useDataExtension, isWorldEditor);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Reached only when the save did not throw.
    Platform::Log::Info("[Voxel] World Saved in: {} ms",
                        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void World::LoadAsync(std::function<void(bool)> complete) {
    // The lock makes overlapping loads take turns, since they share the world bytes and
    // _loadError.
    _loadThreads.emplace_back([this, complete = std::move(complete)] {
        std::lock_guard lock(_loadThreadLock);
        bool loaded = true;
        _loadError.clear();
        try {
            Load(WorldSaveFileController::DirectoryPath(false),
                 WorldSaveFileController::FileName(_id, true));
        } catch (const WorldLoadException& e) {
            // Load rethrows standard exceptions as WorldLoadException, so they end up here; an
            // exception that left the thread function would end the program.
            _loadError = e.what();
            loaded = false;
        }
        // The lock is still held, so the next load cannot change the bytes or _loadError before
        // the callback returns.
        Invoke(complete, loaded);
    });
    if (Platform::Lockstep::Enabled()) {
        // Join before removing: destroying a joinable thread would end the program.
        _loadThreads.back().join();
        _loadThreads.pop_back();
    }
}

void World::Load(const std::filesystem::path& directoryPath, const std::string& fileName) {
    const std::filesystem::path path = directoryPath / fileName;
    try {
        std::error_code code;
        // Some systems open a folder as a stream and fail only on reading, so it is ruled out
        // first to give a clear reason. With the error code, a missing path does not throw here
        // but fails at the open below.
        if (std::filesystem::is_directory(path, code)) {
            throw WorldLoadException("it is a folder");
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            throw WorldLoadException(std::generic_category().message(errno));
        }
        LoadFromStream(file);
    } catch (const std::exception& e) {
        // Puts the path before the reason, also for the exceptions thrown inside this try block.
        throw WorldLoadException(fmt::format("cannot load {}: {}", path.string(), e.what()));
    }
}

void World::LoadFromStream(std::istream& stream) {
    // Both reads go into locals, so a file that fails to parse leaves the members untouched.
    WorldFileHeader header;
    std::vector<std::uint8_t> bytes;
    std::uint64_t missingBytes = 0;
    try {
        header = WorldFileFormat::ReadHeader(stream);
        bytes = WorldFileFormat::ReadBlockData(stream, header, &missingBytes);
    } catch (const WorldLoadException&) {
        throw;
    } catch (const std::exception& e) {
        throw WorldLoadException(e.what());
    }
    // Sizes and bytes belong together, because ByteIndex computes offsets from the sizes without
    // checking them against the vector.
    _worldVisibleSizeX = header.sizeX;
    _worldVisibleSizeY = header.sizeY;
    _worldVisibleSizeZ = header.sizeZ;
    _worldInBytes = std::move(bytes);
    _missingBytes = missingBytes;
    // The OutsideBox flags depend on the new sizes: if a world 64 blocks wide is loaded into a
    // grid of 192, x = 64 to 191 must now read as WorldBound.
    BuildSlotParts();
}

Platform::Task World::LoadFromAssetBundle(Platform::Component& starter,
                                          std::function<void(bool)> complete) {
    std::shared_ptr<Platform::BinaryAsset> asset;
    co_await starter.StartTask(FindBinaryAsset(starter.GetEngine().Assets(), _worldAsset, asset));
    // Covers an empty asset name as well as one that is not found; neither logs here.
    if (!asset) {
        Invoke(complete, false);
        co_return;
    }
    bool loaded = true;
    try {
        // `asset` stays in the coroutine's frame, so the bytes outlive the buffer and the stream.
        MemoryStreamBuffer buffer(asset->Bytes());
        std::istream stream(&buffer);
        LoadFromStream(stream);
    } catch (const std::exception& e) {
        Platform::Log::Warning("[Voxel] Packed world \"{}\" not loaded: {}", _worldAsset, e.what());
        loaded = false;
    }
    // Outside the try block, so an exception from the callback is not logged as a failed load.
    Invoke(complete, loaded);
}

}  // namespace VoxelEngine
