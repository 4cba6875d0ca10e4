#include "render/ChunkRenderer.h"

#include <algorithm>
#include <memory>

#include "platform/render/Mesh.h"
#include "render/AtlasTiles.h"
#include "render/BlockMeshTraits.h"
#include "render/ChunkBlockCopy.h"
#include "render/ChunkMeshBuilder.h"
#include "render/ChunkMeshWriter.h"
#include "render/ChunkObject.h"
#include "render/FaceCulling.h"
#include "voxel/Block.h"
#include "voxel/BlockTypes.h"
#include "voxel/World.h"

namespace VoxelEngine {

namespace {

constexpr int ToInt(BlockType type) {
    return static_cast<int>(type);
}

FaceCulling culling;
AtlasTiles tiles;
ChunkBlockCopy blockCopy;
ChunkMeshWriter meshWriter;

// Some type from `first` to `last` has a model.
bool AnyModel(FaceCulling& answers, BlockType first, BlockType last) {
    for (int value = ToInt(first); value <= ToInt(last); ++value) {
        if (answers.HasModel(static_cast<BlockType>(value))) {
            return true;
        }
    }
    return false;
}

// Spawning a spawned model and removing no model change nothing; gives whether the lifecycle
// spawned or removed one.
bool RunModelLifecycle(Block& block) {
    const bool hasModel = culling.HasModel(block.Type());
    const bool changes = hasModel != (block.ModelInstance() != nullptr);
    if (hasModel) {
        block.Spawn3DModel();
        block.Set3DModelLight();
    } else {
        block.Destroy3DModel();
    }
    return changes;
}

// Every block from number `first` on, each after its lifecycle.
void BuildWithLifecycles(Chunk& chunk, const ChunkMeshBuilder& builder,
                         ChunkMeshWriter::Destination& destination, int first) {
    for (int number = first; number < Chunk::BlockCount; ++number) {
        const int x = number / (Chunk::Size * Chunk::Size);
        const int y = number / Chunk::Size % Chunk::Size;
        const int z = number % Chunk::Size;
        if (RunModelLifecycle(chunk(x, y, z))) {
            blockCopy.Store(chunk);
        }
        builder.BuildBlock(destination, x, y, z);
    }
}

}  // namespace

void ChunkRenderer::Render(Chunk& chunk, ChunkObject& chunkObject) {
    auto renderMesh = chunkObject.ChunkMesh();
    if (renderMesh == nullptr) {
        renderMesh = std::make_shared<Platform::Mesh>();
        renderMesh->MarkDynamic();
    }
    auto collisionMesh = chunkObject.CollisionMesh();
    if (collisionMesh == nullptr) {
        collisionMesh = std::make_shared<Platform::Mesh>();
        collisionMesh->MarkDynamic();
    }
    Render(chunk, *renderMesh, *collisionMesh);
    chunkObject.SetChunkMesh(std::move(renderMesh));
    chunkObject.SetCollisionMesh(std::move(collisionMesh));
}

void ChunkRenderer::Render(Chunk& chunk, Platform::Mesh& renderMesh,
                           Platform::Mesh& collisionMesh) {
    ClearMesh();
    culling.Reset(BlockTypes::Instance());
    tiles.Reset(BlockTypes::Instance());
    PrefetchNext(chunk);
    BuildBlocks(chunk, renderMesh, collisionMesh);
}

// A world is meshed in the order of its chunks.
void ChunkRenderer::PrefetchNext(Chunk& chunk) {
    std::span<Chunk> chunks = chunk.WorldRef().Chunks();
    if (&chunk >= chunks.data() && &chunk + 1 < chunks.data() + chunks.size()) {
        ChunkBlockCopy::Prefetch(*(&chunk + 1));
    }
}

void ChunkRenderer::ClearMesh() {
    _counts = {};
}

void ChunkRenderer::Free() {
    ClearMesh();
    ClearLightBlocks();
}

// Blocks are visited x outermost, z innermost, each after the model lifecycle of every block
// before it. Air and Height are skipped, and so are the opaque cubes the copy finds enclosed:
// while no block has a model to spawn, set or remove, the lifecycles change nothing. From the
// first block whose type has one on, each block's lifecycle runs first, and its faces come from
// a copy taken again after every lifecycle that may have changed the world, so that each block
// sees the world as it is after its own lifecycle.
void ChunkRenderer::BuildBlocks(Chunk& chunk, Platform::Mesh& renderMesh,
                                Platform::Mesh& collisionMesh) {
    const ChunkMeshBuilder builder(blockCopy, tiles, culling, meshWriter,
                                   {_smoothLight, _voxelBorder, _lightAttenuation});
    ChunkMeshWriter::Destination destination = meshWriter.Begin(renderMesh, collisionMesh);
    int first = -1;
    if (chunk.ModelInstanceCount() > 0 || culling.HasModel(BlockType::Air) ||
        culling.HasModel(BlockType::Height)) {
        blockCopy.Store(chunk);
        first = 0;
    } else {
        blockCopy.StoreRows(chunk);
        if (!blockCopy.Empty()) {
            blockCopy.StoreShell(chunk, !AnyModel(culling, BlockType::Dirt, BlockType::Brick));
            first = builder.BuildOccupied(destination);
        }
    }
    if (first >= 0) {
        BuildWithLifecycles(chunk, builder, destination, first);
    }
    _counts = meshWriter.Finish(destination);
}

bool ChunkRenderer::IsFaceRenderable(BlockVolume currentBlockVolume, bool currentBlockIsCutout,
                                     const Block& current, const Block& faceNeighbour,
                                     FaceDirection faceDirection) {
    const int row = FaceCulling::Row(currentBlockIsCutout, current.Type() == BlockType::Glass,
                                     current.Type() == BlockType::Water);
    return FaceCulling::IsFaceRenderable(currentBlockVolume, row, faceNeighbour.Type(),
                                         faceDirection, BlockTypes::Instance());
}

bool ChunkRenderer::UseSmoothLight(const Block& block) {
    return UseSmoothLight(block.Type());
}

bool ChunkRenderer::UseSmoothLight(BlockType type) {
    return _smoothLight && BlockMeshTraits::Of(type).smooth;
}

int ChunkRenderer::SelectSubMesh(BlockType blockType) {
    return BlockMeshTraits::ListOf(blockType);
}

std::uint8_t ChunkRenderer::GetMaxValue(std::span<const std::uint8_t> bytes) {
    std::uint8_t largest = 0;
    for (std::uint8_t value : bytes) {
        largest = std::max(largest, value);
    }
    return largest;
}

}  // namespace VoxelEngine
