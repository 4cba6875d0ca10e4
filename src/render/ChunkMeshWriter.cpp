/*
 * Tracks where the quads of one chunk build are written and sizes the mesh lists to fit at the
 * end. Begin hands out positions in the meshes' own storage, the build advances them, Spill moves
 * it to the staging vectors when room runs out, and Finish turns the final positions into counts.
 * The steps share _starts, so the position passed in has to be the latest one, and a writer serves
 * one build at a time.
 */
#include "render/ChunkMeshWriter.h"

#include <algorithm>

#include "platform/render/Mesh.h"
#include "render/ChunkQuadFormat.h"
#include "render/ChunkRenderer.h"
#include "voxel/Chunk.h"

namespace VoxelEngine {

namespace {

// With the 512 blocks ChunkQuad can number, at twelve quads each, this is 6144: enough for one
// staged list even if every quad lands in it.
constexpr std::size_t MaxQuads = std::size_t{Chunk::BlockCount} * ChunkMeshWriter::MaxQuadsPerBlock;

}  // namespace

ChunkMeshWriter::Destination ChunkMeshWriter::Begin(Platform::Mesh& renderMesh,
                                                    Platform::Mesh& collisionMesh) {
    _renderMesh = &renderMesh;
    _collisionMesh = &collisionMesh;
    _staged = false;
    renderMesh.SetQuadFormat(&ChunkQuadFormat::Instance());
    collisionMesh.SetQuadFormat(&ChunkQuadFormat::Instance());
    renderMesh.SetSubMeshCount(ChunkRenderer::RenderSubMeshCount);
    collisionMesh.SetSubMeshCount(ChunkRenderer::CollisionSubMeshCount);
    // The opaque faces collide: one list for both meshes.
    if (!collisionMesh.SharesQuadsWith(0, renderMesh, 0)) {
        collisionMesh.ShareQuads(0, renderMesh, 0);
    }
    Destination destination;
    // Resizing to the present capacity opens the storage a list already has. With capacity 0 the
    // start equals the end, so the first room test fails and the build has to spill.
    const auto list = [&](Platform::Mesh& mesh, int subMesh, int index) {
        const std::span<Platform::MeshQuad> quads =
            mesh.ResizeQuads(subMesh, mesh.QuadCapacity(subMesh));
        destination.lists[index] = quads.data();
        destination.ends[index] = quads.data() + quads.size();
    };
    for (int subMesh = 0; subMesh < ChunkRenderer::RenderSubMeshCount; ++subMesh) {
        list(renderMesh, subMesh, subMesh);
    }
    list(collisionMesh, 1, CollisionOnlyList);
    _starts = destination.lists;
    return destination;
}

ChunkMeshWriter::Destination ChunkMeshWriter::Spill(const Destination& at) {
    // Counted first, since the loop below redirects _starts, which CountsAt subtracts.
    const QuadCounts counts = CountsAt(at);
    Destination staged{at.writer, {}, {}};
    for (int list = 0; list < ListCount; ++list) {
        std::vector<Platform::MeshQuad>& quads = _staging[list];
        if (quads.size() < MaxQuads) {
            quads.resize(MaxQuads);
        }
        std::copy_n(_starts[list], counts.Count(list), quads.data());
        _starts[list] = quads.data();
        staged.lists[list] = quads.data() + counts.Count(list);
        staged.ends[list] = quads.data() + quads.size();
    }
    _staged = true;
    return staged;
}

QuadCounts ChunkMeshWriter::Finish(const Destination& at) {
    const QuadCounts counts = CountsAt(at);
    if (_staged) {
        // Emptied first, so that growing copies nothing old.
        Resize({});
        const auto lists = Resize(counts);
        for (int list = 0; list < ListCount; ++list) {
            std::copy_n(_staging[list].data(), counts.Count(list), lists[list].data());
        }
    } else {
        // The quads already lie in the mesh, so this only cuts each list from its capacity back to
        // what was written.
        Resize(counts);
    }
    return counts;
}

QuadCounts ChunkMeshWriter::CountsAt(const Destination& at) const {
    QuadCounts counts;
    for (int list = 0; list < ListCount; ++list) {
        counts.counts[list] = static_cast<std::size_t>(at.lists[list] - _starts[list]);
    }
    return counts;
}

std::array<std::span<Platform::MeshQuad>, ChunkMeshWriter::ListCount> ChunkMeshWriter::Resize(
    const QuadCounts& counts) {
    // The spans come in list order. Submesh 0 of the collision mesh is left out because it shares
    // list 0.
    return {_renderMesh->ResizeQuads(0, counts.Count(0)),
            _renderMesh->ResizeQuads(1, counts.Count(1)),
            _renderMesh->ResizeQuads(2, counts.Count(2)),
            _collisionMesh->ResizeQuads(1, counts.Count(CollisionOnlyList))};
}

}  // namespace VoxelEngine
