#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/Color32.h"
#include "platform/render/QuadFormat.h"
#include "render/ChunkQuad.h"

namespace VoxelEngine {

// The vertices v1..v4 a chunk quad stands for, worked out the same way on the CPU and in the
// vertex program: the shape's corners moved to the block, the colour (light, light, light, 0),
// the atlas coordinates of the tile (AtlasTiles::CornersOf) and the edge coordinates of the
// flags (0.06 and 0.94 inside, 0 and 1 on a flagged edge).
class ChunkQuadFormat final : public Platform::QuadFormat {
public:
    struct Vertex {
        glm::vec3 position;
        Platform::Color32 color;
        glm::vec2 uv;
        glm::vec2 edge;
    };
    using Vertices = std::array<Vertex, 4>;

    static const ChunkQuadFormat& Instance();

    static Vertices VerticesOf(const ChunkQuad& quad);

    std::string_view VertexSource() const override { return _vertexSource; }
    void Corners(std::span<const Platform::MeshQuad> quads,
                 std::span<glm::vec3> corners) const override;

private:
    ChunkQuadFormat();

    std::string _vertexSource;
};

}  // namespace VoxelEngine
