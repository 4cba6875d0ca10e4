#include "render/ChunkMeshWriter.h"

#include <algorithm>

#include "platform/render/Mesh.h"
#include "voxel/Chunk.h"

namespace VoxelEngine {

namespace {

constexpr int RenderSubMeshCount = 3;
constexpr int CollisionSubMeshCount = 2;
constexpr std::size_t VerticesPerQuad = 4;
constexpr std::size_t IndicesPerQuad = QuadWriter::IndicesPerQuad;
constexpr std::size_t MaxQuads = std::size_t{Chunk::BlockCount} * ChunkMeshWriter::MaxQuadsPerBlock;

template <class List>
void Grow(List& list, std::size_t count) {
    if (list.size() < count) {
        list.resize(count);
    }
}

}  // namespace

ChunkMeshWriter::Destination ChunkMeshWriter::Begin(Platform::Mesh& renderMesh,
                                                    Platform::Mesh& collisionMesh) {
    _renderMesh = &renderMesh;
    _collisionMesh = &collisionMesh;
    _staged = false;
    renderMesh.SetSubMeshCount(RenderSubMeshCount);
    if (!collisionMesh.SharesVerticesWith(renderMesh)) {
        collisionMesh.ShareVertices(renderMesh);
    }
    collisionMesh.SetSubMeshCount(CollisionSubMeshCount);
    // The opaque faces collide: one index list for both meshes.
    if (!collisionMesh.SharesTrianglesWith(0, renderMesh, 0)) {
        collisionMesh.ShareTriangles(0, renderMesh, 0);
    }
    const std::size_t vertices = std::min({renderMesh.VertexCapacity(), renderMesh.ColorCapacity(),
                                           renderMesh.UVCapacity(0), renderMesh.UVCapacity(1)});
    Destination destination{
        QuadWriter(
            {renderMesh.ResizeVertices(vertices).data(), renderMesh.ResizeColors(vertices).data(),
             renderMesh.ResizeUVs(0, vertices).data(), renderMesh.ResizeUVs(1, vertices).data()}),
        {},
        static_cast<std::uint32_t>(vertices),
        {}};
    const auto list = [&](Platform::Mesh& mesh, int subMesh, int index) {
        const auto indices = mesh.ResizeTriangles(subMesh, mesh.TriangleCapacity(subMesh));
        destination.indices[index] = indices.data();
        destination.indexEnds[index] = indices.data() + indices.size();
    };
    for (int subMesh = 0; subMesh < RenderSubMeshCount; ++subMesh) {
        list(renderMesh, subMesh, subMesh);
    }
    list(collisionMesh, 1, CollisionOnlyList);
    _indexStarts = destination.indices;
    return destination;
}

ChunkMeshWriter::Destination ChunkMeshWriter::Spill(const Destination& at) {
    const QuadCounts counts = CountsAt(at);
    const std::size_t maxVertices = MaxQuads * VerticesPerQuad;
    Grow(_staging.positions, maxVertices);
    Grow(_staging.colors, maxVertices);
    Grow(_staging.uvs, maxVertices);
    Grow(_staging.edges, maxVertices);
    const QuadWriter::Targets& written = at.writer.Lists();
    const std::size_t vertices = at.writer.VertexCount();
    std::copy_n(written.positions, vertices, _staging.positions.data());
    std::copy_n(written.colors, vertices, _staging.colors.data());
    std::copy_n(written.uvs, vertices, _staging.uvs.data());
    std::copy_n(written.edges, vertices, _staging.edges.data());
    Destination staged{QuadWriter({_staging.positions.data(), _staging.colors.data(),
                                   _staging.uvs.data(), _staging.edges.data()},
                                  at.writer.VertexCount()),
                       {},
                       static_cast<std::uint32_t>(maxVertices),
                       {}};
    for (int list = 0; list < ListCount; ++list) {
        std::vector<std::uint32_t>& indices = _staging.indices[list];
        Grow(indices, MaxQuads * IndicesPerQuad);
        const std::size_t count = counts.Count(list) * IndicesPerQuad;
        std::copy_n(_indexStarts[list], count, indices.data());
        _indexStarts[list] = indices.data();
        staged.indices[list] = indices.data() + count;
        staged.indexEnds[list] = indices.data() + indices.size();
    }
    _staged = true;
    return staged;
}

QuadCounts ChunkMeshWriter::Finish(const Destination& at) {
    const QuadCounts counts = CountsAt(at);
    if (_staged) {
        // Emptied first, so that growing copies nothing old.
        Resize({});
        CopyStaged(counts);
    } else {
        Resize(counts);
    }
    return counts;
}

QuadCounts ChunkMeshWriter::CountsAt(const Destination& at) const {
    QuadCounts counts;
    for (int list = 0; list < ListCount; ++list) {
        counts.counts[list] =
            static_cast<std::size_t>(at.indices[list] - _indexStarts[list]) / IndicesPerQuad;
    }
    return counts;
}

void ChunkMeshWriter::Resize(const QuadCounts& counts) {
    const std::size_t vertices = counts.Total() * VerticesPerQuad;
    _renderMesh->ResizeVertices(vertices);
    _renderMesh->ResizeColors(vertices);
    _renderMesh->ResizeUVs(0, vertices);
    _renderMesh->ResizeUVs(1, vertices);
    for (int subMesh = 0; subMesh < RenderSubMeshCount; ++subMesh) {
        _renderMesh->ResizeTriangles(subMesh, counts.Count(subMesh) * IndicesPerQuad);
    }
    _collisionMesh->ResizeTriangles(1, counts.Count(CollisionOnlyList) * IndicesPerQuad);
}

void ChunkMeshWriter::CopyStaged(const QuadCounts& counts) {
    const std::size_t vertices = counts.Total() * VerticesPerQuad;
    std::copy_n(_staging.positions.data(), vertices, _renderMesh->ResizeVertices(vertices).data());
    std::copy_n(_staging.colors.data(), vertices, _renderMesh->ResizeColors(vertices).data());
    std::copy_n(_staging.uvs.data(), vertices, _renderMesh->ResizeUVs(0, vertices).data());
    std::copy_n(_staging.edges.data(), vertices, _renderMesh->ResizeUVs(1, vertices).data());
    const auto copy = [&](Platform::Mesh& mesh, int subMesh, int list) {
        const std::size_t count = counts.Count(list) * IndicesPerQuad;
        std::copy_n(_staging.indices[list].data(), count,
                    mesh.ResizeTriangles(subMesh, count).data());
    };
    for (int subMesh = 0; subMesh < RenderSubMeshCount; ++subMesh) {
        copy(*_renderMesh, subMesh, subMesh);
    }
    copy(*_collisionMesh, 1, CollisionOnlyList);
}

}  // namespace VoxelEngine
