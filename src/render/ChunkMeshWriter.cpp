#include "render/ChunkMeshWriter.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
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

// Written element by element straight into the lists: a block put together on the stack and
// copied would be read back before its stores complete.
void WriteQuad(const ChunkQuad& quad, std::uint32_t first, Target& target) {
    const QuadShapes::Floats& corners = QuadShapes::FloatsOf(quad.shape);
    const float x = quad.x;
    const float y = quad.y;
    const float z = quad.z;
    float* positions = glm::value_ptr(target.vertices[first]);
    const auto corner = [&](int k) {
        positions[3 * k] = corners[3 * k] + x;
        positions[3 * k + 1] = corners[3 * k + 1] + y;
        positions[3 * k + 2] = corners[3 * k + 2] + z;
    };
    corner(0);
    corner(1);
    corner(2);
    corner(3);

    // Red, green and blue the light, alpha 0.
    constexpr std::uint32_t Grey = 0x00010101u;
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t color = (quad.lights >> (8 * k) & 0xFF) * Grey;
        std::memcpy(static_cast<void*>(&target.colors[first + k]), &color, sizeof(color));
    }

    const float nearU = quad.tile.x + TileInset;
    const float nearV = quad.tile.y + TileInset;
    const float farU = (quad.tile.x + TileSize) + -TileInset;
    const float farV = (quad.tile.y + TileSize) + -TileInset;
    float* uvs = glm::value_ptr(target.uvs[first]);
    uvs[0] = nearU;
    uvs[1] = nearV;
    uvs[2] = nearU;
    uvs[3] = farV;
    uvs[4] = farU;
    uvs[5] = farV;
    uvs[6] = farU;
    uvs[7] = nearV;

    std::memcpy(&target.edges[first], EdgeTable[quad.edges].data(), sizeof(EdgeCoordinates));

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
    // The opaque faces collide: one index list for both meshes.
    if (!collisionMesh.SharesTrianglesWith(0, renderMesh, 0)) {
        collisionMesh.ShareTriangles(0, renderMesh, 0);
    }
    target.indices[CollisionOnlyList] =
        collisionMesh.ResizeTriangles(1, IndicesPerQuad * quads.Count(CollisionOnlyList)).data();

    std::uint32_t first = 0;
    for (const ChunkQuad& quad : quads.Quads()) {
        WriteQuad(quad, first, target);
        first += 4;
    }
}

}  // namespace VoxelEngine
