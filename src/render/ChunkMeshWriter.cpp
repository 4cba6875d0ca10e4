#include "render/ChunkMeshWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"
#include "render/QuadShapes.h"

namespace VoxelEngine {

namespace {

using EdgeCoordinates = std::array<glm::vec2, 4>;

constexpr int RenderSubMeshCount = 3;
constexpr int CollisionSubMeshCount = 2;
constexpr int CollisionOnlyList = 3;
constexpr std::uint32_t IndicesPerQuad = 6;

// Atlas tiles are 0.125 wide; coordinates stay 0.001 inside the tile.
constexpr float TileSize = 0.125f;
constexpr float TileInset = 0.001f;
// Edge coordinates of an edge without a flag.
constexpr float EdgeInset = 0.06f;
constexpr float EdgeOutset = 0.94f;

constexpr EdgeCoordinates EdgesOf(std::uint8_t flags) {
    const float left = (flags & ChunkQuad::LeftEdge) != 0 ? 0.0f : EdgeInset;
    const float right = (flags & ChunkQuad::RightEdge) != 0 ? 1.0f : EdgeOutset;
    const float bottom = (flags & ChunkQuad::BackEdge) != 0 ? 0.0f : EdgeInset;
    const float top = (flags & ChunkQuad::FrontEdge) != 0 ? 1.0f : EdgeOutset;
    return {{{left, bottom}, {left, top}, {right, top}, {right, bottom}}};
}

constexpr std::array<EdgeCoordinates, ChunkQuad::AllEdges + 1> MakeEdgeTable() {
    std::array<EdgeCoordinates, ChunkQuad::AllEdges + 1> table{};
    for (int flags = 0; flags <= ChunkQuad::AllEdges; ++flags) {
        table[flags] = EdgesOf(static_cast<std::uint8_t>(flags));
    }
    return table;
}

constexpr std::array<EdgeCoordinates, ChunkQuad::AllEdges + 1> EdgeTable = MakeEdgeTable();

// Where the quads' attributes go.
struct Target {
    glm::vec3* vertices;
    Platform::Color32* colors;
    glm::vec2* uvs;
    glm::vec2* edges;
    std::array<std::uint32_t*, QuadList::ListCount> indices;
};

void WriteQuad(const ChunkQuad& quad, std::uint32_t first, Target& target) {
    const QuadShapes::Corners& corners = QuadShapes::Of(quad.shape);
    const glm::vec3 pos(quad.x, quad.y, quad.z);
    glm::vec3* vertices = target.vertices + first;
    for (int k = 0; k < 4; ++k) {
        vertices[k] = pos + corners[k];
    }

    Platform::Color32* colors = target.colors + first;
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t light = quad.Light(k);
        colors[k] = {light, light, light, 0};
    }

    const float nearU = quad.tile.x + TileInset;
    const float nearV = quad.tile.y + TileInset;
    const float farU = (quad.tile.x + TileSize) + -TileInset;
    const float farV = (quad.tile.y + TileSize) + -TileInset;
    glm::vec2* uvs = target.uvs + first;
    uvs[0] = {nearU, nearV};
    uvs[1] = {nearU, farV};
    uvs[2] = {farU, farV};
    uvs[3] = {farU, nearV};

    std::copy_n(EdgeTable[quad.edges].begin(), 4, target.edges + first);

    std::uint32_t*& indices = target.indices[quad.list];
    indices[0] = first;
    indices[1] = first + 1;
    indices[2] = first + 2;
    indices[3] = first + 2;
    indices[4] = first + 3;
    indices[5] = first;
    indices += IndicesPerQuad;
}

}  // namespace

void ChunkMeshWriter::Write(const QuadList& quads, Platform::Mesh& renderMesh,
                            Platform::Mesh& collisionMesh) {
    const std::size_t vertexCount = quads.Quads().size() * 4;
    Target target{renderMesh.ResizeVertices(vertexCount).data(),
                  renderMesh.ResizeColors(vertexCount).data(),
                  renderMesh.ResizeUVs(0, vertexCount).data(),
                  renderMesh.ResizeUVs(1, vertexCount).data(),
                  {}};
    renderMesh.SetSubMeshCount(RenderSubMeshCount);
    for (int list = 0; list < RenderSubMeshCount; ++list) {
        target.indices[list] =
            renderMesh.ResizeTriangles(list, IndicesPerQuad * quads.Count(list)).data();
    }
    if (!collisionMesh.SharesVerticesWith(renderMesh)) {
        collisionMesh.ShareVertices(renderMesh);
    }
    collisionMesh.SetSubMeshCount(CollisionSubMeshCount);
    target.indices[CollisionOnlyList] =
        collisionMesh.ResizeTriangles(1, IndicesPerQuad * quads.Count(CollisionOnlyList)).data();

    std::uint32_t first = 0;
    for (const ChunkQuad& quad : quads.Quads()) {
        WriteQuad(quad, first, target);
        first += 4;
    }
    collisionMesh.SetTriangles(0, renderMesh.Triangles(0));
}

}  // namespace VoxelEngine
