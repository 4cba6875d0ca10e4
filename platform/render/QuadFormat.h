#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>

namespace Platform {

// One quad of a quad mesh: four words whose meaning the mesh's QuadFormat gives.
struct MeshQuad {
    std::array<std::uint32_t, 4> words;
};

// How the quads of a quad mesh become geometry: on the GPU, the vertex program fetches a quad's
// record for each of its four corners and the format's source makes the vertex; on the CPU,
// Corners gives their positions (colliders, bounds). A quad is the triangles v1 v2 v3 and
// v3 v4 v1.
class QuadFormat {
public:
    // The corners of a quad's two triangles, in drawing order.
    static constexpr std::array<std::uint32_t, 6> TriangleCorners = {0, 1, 2, 2, 3, 0};

    virtual ~QuadFormat() = default;

    // GLSL for the world vertex shader, in place of its per-vertex inputs: defines
    //   void ReadVertex(uvec4 quad, int corner, out vec3 position, out vec4 color, out vec2 uv0,
    //                   out vec2 uv1)
    // for corner 0..3 (v1..v4) of a quad whose four words are `quad`.
    virtual std::string_view VertexSource() const = 0;
    // The object-space corners v1..v4 of each quad, four a quad into `corners` (as long).
    virtual void Corners(std::span<const MeshQuad> quads, std::span<glm::vec3> corners) const = 0;
};

}  // namespace Platform
