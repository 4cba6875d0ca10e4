#include "voxel/World.h"

#include <algorithm>
#include <stdexcept>

#include "voxel/IChunkObject.h"
#include "voxel/IWorldLighting.h"

namespace VoxelEngine {

namespace {

void Invoke(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

// 4096 chunks of 8 keep every block coordinate within 16 bits.
constexpr int MaxChunkCount = 4096;

void CheckChunkCount(int count) {
    if (count < 0 || count > MaxChunkCount) {
        throw std::invalid_argument("chunk counts must lie within 0..4096");
    }
}

}  // namespace

World::World(std::string id, std::string worldAsset, int visibleX, int visibleY, int visibleZ) {
    CheckChunkCount(visibleX);
    CheckChunkCount(visibleY);
    CheckChunkCount(visibleZ);
    _visibleX = visibleX;
    _visibleY = visibleY;
    _visibleZ = visibleZ;
    _gridX = visibleX;
    _gridY = visibleY;
    _gridZ = visibleZ;
    _strideX = visibleY * visibleZ;
    _strideY = visibleZ;

    _chunkCount = static_cast<std::size_t>(visibleX) * _strideX;
    _chunks.reset(new Chunk[_chunkCount]);
    for (int cx = 0; cx < visibleX; ++cx) {
        for (int cy = 0; cy < visibleY; ++cy) {
            for (int cz = 0; cz < visibleZ; ++cz) {
                ChunkAt(cx, cy, cz).Place(*this, cx, cy, cz);
            }
        }
    }

    _worldVisibleSizeX = visibleX * Chunk::Size;
    _worldVisibleSizeY = visibleY * Chunk::Size;
    _worldVisibleSizeZ = visibleZ * Chunk::Size;
    _worldInBytes.assign(static_cast<std::size_t>(_worldVisibleSizeX) * _worldVisibleSizeY *
                             _worldVisibleSizeZ * _sizeOfBlockInBytes,
                         0);
    UpdateReadLimits();

    _id = id.empty() ? "default" : std::move(id);
    _worldAsset = std::move(worldAsset);
}

World::~World() = default;

Block& World::Sentinel(int wx, int wy, int wz) {
    return InsideWorldBox(wx, wy, wz) ? _unknownBlock : _worldBoundBlock;
}

bool World::InsideGrid(int cx, int cy, int cz) const {
    return static_cast<unsigned>(cx) < static_cast<unsigned>(_gridX) &&
           static_cast<unsigned>(cy) < static_cast<unsigned>(_gridY) &&
           static_cast<unsigned>(cz) < static_cast<unsigned>(_gridZ);
}

void World::UpdateReadLimits() {
    _readLimitX = static_cast<unsigned>(std::min(_worldVisibleSizeX, _gridX * Chunk::Size));
    _readLimitY = static_cast<unsigned>(std::min(_worldVisibleSizeY, _gridY * Chunk::Size));
    _readLimitZ = static_cast<unsigned>(std::min(_worldVisibleSizeZ, _gridZ * Chunk::Size));
}

std::pair<std::uint8_t, std::uint8_t> World::CellBytes(int wx, int wy, int wz) const {
    if (!InsideWorldBox(wx, wy, wz)) {
        return {0, 0};
    }
    const std::size_t index = ByteIndex(wx, wy, wz);
    return {_worldInBytes[index], _worldInBytes[index + 1]};
}

Vector3i World::GetChunkIndex(const Vector3i& worldPosition) const {
    const Vector3i index{worldPosition.x >> Chunk::BaseTwoSize,
                         worldPosition.y >> Chunk::BaseTwoSize,
                         worldPosition.z >> Chunk::BaseTwoSize};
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

void World::RefreshChunkMeshByIndex(const Vector3i& chunkIndex) {
    if (InsideGrid(chunkIndex.x, chunkIndex.y, chunkIndex.z)) {
        ChunkAt(chunkIndex.x, chunkIndex.y, chunkIndex.z).SetDirty();
    }
}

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
    const Vector3i position = block->Position();
    RunLightSteps(position, LightSpread);
    RefreshNeighborChunksIfNeeded(position);
    Invoke(complete);
}

void World::RefreshAreaMesh(const Vector3i& center, int radius,
                            const std::function<void()>& complete) {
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

IBlockModel* World::ModelInstanceOf(const Block& block) const {
    const auto found = _modelInstances.find(&block);
    return found != _modelInstances.end() ? found->second : nullptr;
}

void World::SetModelInstanceOf(const Block& block, IBlockModel* instance) {
    if (instance == nullptr) {
        _modelInstances.erase(&block);
    } else {
        _modelInstances[&block] = instance;
    }
}

}  // namespace VoxelEngine
