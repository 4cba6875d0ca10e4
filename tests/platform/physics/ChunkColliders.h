#pragma once

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "render/ChunkRenderer.h"
#include "voxel/Block.h"
#include "voxel/BlockType.h"
#include "voxel/Chunk.h"
#include "voxel/Vector3i.h"
#include "voxel/World.h"

namespace Platform::Testing {

// The world's chunks meshed by the game's mesh builder, each collision mesh on a mesh collider
// of an object placed at its chunk, as the world scene has them.
class ChunkColliders {
public:
    ChunkColliders(Engine& engine, VoxelEngine::World& world) : _world(world) {
        for (VoxelEngine::Chunk& chunk : world.Chunks()) {
            SceneObject& object = engine.CreateObject("Chunk");
            object.GetTransform().SetPosition(glm::vec3(chunk.Wx(), chunk.Wy(), chunk.Wz()));
            _chunks.push_back({&chunk, std::make_shared<Mesh>(), std::make_shared<Mesh>(),
                               &object.AddComponent<MeshCollider>()});
            Remesh(_chunks.back());
        }
    }

    // Meshes the chunk of the block again and rebuilds its collider.
    void Remesh(const VoxelEngine::Vector3i& block) { Remesh(Entry(block)); }
    MeshCollider& ColliderAt(const VoxelEngine::Vector3i& block) { return *Entry(block).collider; }
    const std::shared_ptr<Mesh>& CollisionMeshAt(const VoxelEngine::Vector3i& block) {
        return Entry(block).collision;
    }

private:
    struct ChunkEntry {
        VoxelEngine::Chunk* chunk;
        std::shared_ptr<Mesh> render;
        std::shared_ptr<Mesh> collision;
        MeshCollider* collider;
    };

    ChunkEntry& Entry(const VoxelEngine::Vector3i& block) {
        VoxelEngine::Chunk& chunk = _world.ChunkAt(block.x >> 3, block.y >> 3, block.z >> 3);
        for (ChunkEntry& entry : _chunks) {
            if (entry.chunk == &chunk) {
                return entry;
            }
        }
        return _chunks.front();
    }

    static void Remesh(ChunkEntry& entry) {
        VoxelEngine::ChunkRenderer::Render(*entry.chunk, *entry.render, *entry.collision);
        entry.collider->SetMesh(entry.collision);
    }

    VoxelEngine::World& _world;
    std::vector<ChunkEntry> _chunks;
};

// Sets every block in the box from `low` to `high` (both included).
inline void Fill(VoxelEngine::World& world, const VoxelEngine::Vector3i& low,
                 const VoxelEngine::Vector3i& high, VoxelEngine::BlockType type) {
    for (int x = low.x; x <= high.x; ++x) {
        for (int y = low.y; y <= high.y; ++y) {
            for (int z = low.z; z <= high.z; ++z) {
                world.Set(x, y, z, VoxelEngine::Block(type, x, y, z));
            }
        }
    }
}

// A world of Air with a Stone floor whose top face is at y = floorTop.
inline void MakeFloor(VoxelEngine::World& world, int floorTop) {
    Fill(world, {0, 0, 0},
         {world.WorldVisibleSizeX() - 1, world.WorldVisibleSizeY() - 1,
          world.WorldVisibleSizeZ() - 1},
         VoxelEngine::BlockType::Air);
    Fill(world, {0, 0, 0},
         {world.WorldVisibleSizeX() - 1, floorTop - 1, world.WorldVisibleSizeZ() - 1},
         VoxelEngine::BlockType::Stone);
}

}  // namespace Platform::Testing
