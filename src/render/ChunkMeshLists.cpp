/*
 * Unpacks the quad meshes of a chunk into plain vertex and triangle meshes. The render and
 * collision meshes share one set of vertices, in which a quad's place comes from its build order,
 * while its indices follow its place in its list. The vertices are therefore sized for the quads
 * of all four lists before any list is expanded.
 */
#include "render/ChunkMeshLists.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/render/Mesh.h"
#include "render/ChunkQuadFormat.h"
#include "render/ChunkRenderer.h"

namespace VoxelEngine {

namespace {

constexpr auto& QuadIndices = Platform::QuadFormat::TriangleCorners;

// Views of the render mesh's arrays, of one length; ExpandList checks just the positions against
// it.
struct VertexLists {
    std::span<glm::vec3> positions;
    std::span<Platform::Color32> colors;
    std::span<glm::vec2> uvs;
    std::span<glm::vec2> edges;
};

// Writes the vertices of each quad at its place in the build and its indices in list order.
void ExpandList(std::span<const Platform::MeshQuad> quads, const VertexLists& vertices,
                std::span<std::uint32_t> triangles) {
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const ChunkQuad quad = ChunkQuad::Unpack(quads[i]);
        const auto first = static_cast<std::uint32_t>(4 * quad.order);
        // With 12 vertices, order 2 ends at 8 + 4 = 12 and fits; order 3 is skipped and leaves its
        // indices unwritten.
        if (first + 4 > vertices.positions.size()) {
            continue;
        }
        const ChunkQuadFormat::Vertices quadVertices = ChunkQuadFormat::VerticesOf(quad);
        for (int corner = 0; corner < 4; ++corner) {
            vertices.positions[first + corner] = quadVertices[corner].position;
            vertices.colors[first + corner] = quadVertices[corner].color;
            vertices.uvs[first + corner] = quadVertices[corner].uv;
            vertices.edges[first + corner] = quadVertices[corner].edge;
        }
        // The second quad of a list (i = 1) with order 5 fills the second group of indices with
        // numbers from 20 to 23.
        for (std::size_t k = 0; k < QuadIndices.size(); ++k) {
            triangles[QuadIndices.size() * i + k] = first + QuadIndices[k];
        }
    }
}

// The quads of the render mesh's submeshes and the collision mesh's own list.
std::array<std::span<const Platform::MeshQuad>, 4> ListsOf(const Platform::Mesh& renderQuads,
                                                           const Platform::Mesh& collisionQuads) {
    // Lists whose submesh is absent stay empty and expand to nothing.
    std::array<std::span<const Platform::MeshQuad>, 4> lists;
    for (int subMesh = 0;
         subMesh < std::min(renderQuads.SubMeshCount(), ChunkRenderer::RenderSubMeshCount);
         ++subMesh) {
        lists[subMesh] = renderQuads.Quads(subMesh);
    }
    // Submesh 1 is the collision mesh's own; submesh 0 repeats the render mesh's first.
    if (collisionQuads.SubMeshCount() == ChunkRenderer::CollisionSubMeshCount) {
        lists[3] = collisionQuads.Quads(1);
    }
    return lists;
}

}  // namespace

void ChunkMeshLists::Expand(const Platform::Mesh& renderQuads, const Platform::Mesh& collisionQuads,
                            Platform::Mesh& render, Platform::Mesh& collision) {
    render.Clear();
    collision.Clear();
    collision.ShareVertices(render);
    render.SetSubMeshCount(ChunkRenderer::RenderSubMeshCount);
    collision.SetSubMeshCount(ChunkRenderer::CollisionSubMeshCount);
    collision.ShareTriangles(0, render, 0);
    const auto lists = ListsOf(renderQuads, collisionQuads);
    std::size_t quads = 0;
    for (const auto& list : lists) {
        quads += list.size();
    }
    // Lists of 2, 0, 1 and 3 quads need 4 * 6 = 24 vertices.
    const std::size_t count = 4 * quads;
    const VertexLists vertices{render.ResizeVertices(count), render.ResizeColors(count),
                               render.ResizeUVs(0, count), render.ResizeUVs(1, count)};
    for (int list = 0; list < ChunkRenderer::RenderSubMeshCount; ++list) {
        ExpandList(lists[list], vertices,
                   render.ResizeTriangles(list, lists[list].size() * QuadIndices.size()));
    }
    // These indices point into the render mesh's vertices, shared above.
    ExpandList(lists[3], vertices,
               collision.ResizeTriangles(1, lists[3].size() * QuadIndices.size()));
}

}  // namespace VoxelEngine
