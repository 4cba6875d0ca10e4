#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "voxel/IChunkObject.h"

namespace Platform {
class Material;
class Mesh;
}  // namespace Platform

namespace VoxelEngine {

class Chunk;

// Shows one chunk: holds its render mesh, the collision mesh of its collider and its renderer's
// materials, hands them to the renderer and the mesh collider on its object, and rebuilds both
// meshes in the after-update pass of the frame after the chunk was
// marked dirty, at most once a frame however many marks came. Main thread only.
class ChunkObject : public Platform::Component, public IChunkObject {
public:
    // In submesh order: opaque, transparent (water), cutout. Null where the world data names no
    // material asset.
    using Materials = std::array<std::shared_ptr<Platform::Material>, 3>;

    void SetDirty() override;
    // Clears both meshes and rebuilds them from the chunk now.
    void RebuildMesh(Chunk& chunk) override;
    void SetChunk(Chunk* chunk) override { _chunk = chunk; }
    Chunk* GetChunk() const { return _chunk; }

    // Null until the first build.
    const std::shared_ptr<Platform::Mesh>& ChunkMesh() const { return _chunkMesh; }
    void SetChunkMesh(std::shared_ptr<Platform::Mesh> mesh) { _chunkMesh = std::move(mesh); }
    // The collider's mesh: opaque faces, then collision-only faces. Null until the first build.
    const std::shared_ptr<Platform::Mesh>& CollisionMesh() const { return _chunkCollider; }
    void SetCollisionMesh(std::shared_ptr<Platform::Mesh> mesh) {
        _chunkCollider = std::move(mesh);
    }
    // The renderer's material list, given on creation.
    const Materials& RendererMaterials() const { return _chunkRenderer; }

    // The materials shared by every chunk object of a world session, made by the first one
    // created from the selected world's data; empty before that.
    static const std::optional<Materials>& SharedMaterials() { return _materials; }
    // Drops the shared materials, so that the next session's chunk objects make their own.
    static void Clear() { _materials.reset(); }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    Materials MaterialsOfSelectedWorld() const;

    std::shared_ptr<Platform::Mesh> _chunkMesh;
    std::shared_ptr<Platform::Mesh> _chunkCollider;
    Materials _chunkRenderer;
    Chunk* _chunk = nullptr;
    bool _dirty = false;
    bool _shouldRefreshChunk = false;

    static inline std::optional<Materials> _materials;
};

}  // namespace VoxelEngine
