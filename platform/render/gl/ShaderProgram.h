#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/gl/ShaderSource.h"

namespace Platform {
class QuadFormat;
}

namespace Platform::GL {

// One linked variant of a material shader: the source with its keywords defined, for plain
// meshes or for the quad meshes of one format. Needs a current context; throws
// std::runtime_error with the compiler's log when the GLSL fails.
class ShaderProgram {
public:
    struct Uniform {
        std::string Name;
        int Location;
        unsigned Type;  // GL_FLOAT, GL_FLOAT_VEC4, GL_SAMPLER_2D, ...
    };

    // `quads` null: the variant for plain meshes.
    ShaderProgram(const ShaderSource& source, const std::vector<std::string>& keywords,
                  const QuadFormat* quads = nullptr);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    RenderQueue Queue() const { return _queue; }
    bool CullsBackFaces() const { return _cullBackFaces; }
    const std::vector<Uniform>& Uniforms() const { return _uniforms; }
    // -1 for a uniform the program does not use.
    int Location(std::string_view name) const;

private:
    void ReadUniforms();

    unsigned _program = 0;
    RenderQueue _queue;
    bool _cullBackFaces;
    std::vector<Uniform> _uniforms;
};

}  // namespace Platform::GL
