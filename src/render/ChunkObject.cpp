#include "render/ChunkObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "render/ChunkRenderer.h"
#include "voxel/BlockTypes.h"
#include "voxel/Chunk.h"
#include "voxel/WorldData.h"

namespace VoxelEngine {

void ChunkObject::RebuildMesh(Chunk& chunk) {
    for (Platform::Mesh* mesh : {_chunkMesh.get(), _chunkCollider.get()}) {
        if (mesh != nullptr) {
            mesh->Clear();
        }
    }
    ChunkRenderer::Render(chunk, *this);
    // A chunk without faces, such as one of air, has nothing to draw: its renderer rests, so
    // that the renderer does not visit it every frame.
    if (Platform::MeshRenderer* renderer = Object().GetComponent<Platform::MeshRenderer>()) {
        renderer->SetSharedMesh(_chunkMesh);
        renderer->SetEnabled(!_chunkMesh->IsEmpty());
    }
    if (Platform::MeshCollider* collider = Object().GetComponent<Platform::MeshCollider>()) {
        collider->SetMesh(_chunkCollider);
    }
}

void ChunkObject::OnCreate() {
    if (!_materials) {
        _materials = MaterialsOfSelectedWorld();
    }
    _chunkRenderer = *_materials;
    if (Platform::MeshRenderer* renderer = Object().GetComponent<Platform::MeshRenderer>()) {
        renderer->SetSharedMaterials({_chunkRenderer.begin(), _chunkRenderer.end()});
    }
}

void ChunkObject::SetDirty() {
    _dirty = true;
    SetReceives(Platform::FrameCallback::LateUpdate, true);
}

// A mark made during this pass, even by this rebuild, waits for the next frame's pass. With
// nothing marked, the object sleeps through the after-update passes until the next mark.
void ChunkObject::OnLateUpdate() {
    // Tested before the mark is promoted below: a mark set before pass 10 becomes a request in
    // pass 10 and a refresh in pass 11.
    if (_shouldRefreshChunk) {
        _shouldRefreshChunk = false;
        if (_chunk != nullptr) {
            _chunk->RefreshChunkMesh();
        }
    }
    if (_dirty) {
        _dirty = false;
        _shouldRefreshChunk = true;
    }
    if (!_shouldRefreshChunk && !_dirty) {
        SetReceives(Platform::FrameCallback::LateUpdate, false);
    }
}

ChunkObject::Materials ChunkObject::MaterialsOfSelectedWorld() const {
    Materials materials;
    // Keeps the world data alive while names points to the strings it gave.
    const std::shared_ptr<const WorldData> world = BlockTypes::SelectedWorldData();
    if (world == nullptr) {
        // OnCreate stores this set of nulls too, and it counts as present, so later objects do not
        // look again until Clear.
        return materials;
    }
    const std::string* names[] = {&world->OpaqueMaterial(), &world->TransparentMaterial(),
                                  &world->CutoutMaterial()};
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (names[i]->empty()) {
            continue;
        }
        materials[i] = GetEngine().Assets().Find<Platform::Material>(*names[i]);
        if (materials[i] == nullptr) {
            Platform::Log::Warning("[Voxel] Chunk material \"{}\" not found", *names[i]);
        }
    }
    return materials;
}

}  // namespace VoxelEngine
