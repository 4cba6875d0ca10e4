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

// How the quads of a quad mesh become geometry: on the GPU, a vertex program reads each quad's
// attributes once per instance and makes its four corners; on the CPU, Corners gives their
// positions (colliders, bounds). A quad is the triangles v1 v2 v3 and v3 v4 v1.
class QuadFormat {
public:
    // Where the GPU finds an attribute in a quad.
    struct Attribute {
        enum class Type { Float, UnsignedByte, UnsignedInt };
        int Slot;  // the shader's layout location
        int Components;
        Type Kind;
        bool Integer;     // read as uint or uvec, unconverted
        bool Normalized;  // unsigned bytes read as 0..1 (when not Integer)
        int Offset;       // bytes into the quad
    };

    virtual ~QuadFormat() = default;

    virtual std::span<const Attribute> Attributes() const = 0;
    // GLSL for the world vertex shader, in place of its per-vertex inputs: declares the
    // attributes and defines
    //   void ReadVertex(int corner, out vec3 position, out vec4 color, out vec2 uv0, out vec2 uv1)
    // for corner 0..3 (v1..v4) of the quad being drawn.
    virtual std::string_view VertexSource() const = 0;
    // The object-space corners v1..v4 of each quad, four a quad into `corners` (as long).
    virtual void Corners(std::span<const MeshQuad> quads, std::span<glm::vec3> corners) const = 0;
};

}  // namespace Platform
