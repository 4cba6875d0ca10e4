/*
 * Turns a material shader's source into a linked GL program and records its active uniforms. The
 * constructor puts one preamble of version and defines in front of both stages, compiles and links
 * them, and reads the uniform list last, since it exists only after a successful link. Uniform
 * lookups then search that list and ask GL nothing. Compile and link failures throw with GL's log,
 * so a constructed object holds a linked program, which it owns until destruction.
 */
#include "platform/render/gl/ShaderProgram.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <initializer_list>
#include <stdexcept>

#include "platform/render/QuadFormat.h"

namespace Platform::GL {
namespace {

// GLSL accepts #version only ahead of all other code, so this text has to be the first part of a
// stage. Variant VOXEL_CUTOUT with keyword FOG_ON gives the version line, then "#define
// VOXEL_CUTOUT" and "#define FOG_ON".
std::string Preamble(const ShaderSource& source, const std::vector<std::string>& keywords) {
    std::string text = "#version 330 core\n";
    if (!source.Variant.empty()) {
        text += fmt::format("#define {}\n", source.Variant);
    }
    for (const std::string& keyword : keywords) {
        text += fmt::format("#define {}\n", keyword);
    }
    return text;
}

unsigned Compile(GLenum stage, std::initializer_list<std::string_view> parts,
                 std::string_view name) {
    const unsigned shader = glCreateShader(stage);
    std::vector<const GLchar*> texts;
    std::vector<GLint> lengths;
    for (const std::string_view part : parts) {
        texts.push_back(part.data());
        // string_view promises no terminating zero, so GL gets explicit lengths and joins the
        // parts in order.
        lengths.push_back(static_cast<GLint>(part.size()));
    }
    glShaderSource(shader, static_cast<GLsizei>(texts.size()), texts.data(), lengths.data());
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(fmt::format("shader {} does not compile: {}", name, log));
    }
    return shader;
}

unsigned CompileVertex(const ShaderSource& source, const std::string& preamble,
                       const QuadFormat* quads) {
    if (quads == nullptr) {
        return Compile(GL_VERTEX_SHADER, {preamble, source.Vertex}, source.Name);
    }
    // Without this check a shader with no quad stage would reach the compiler as a text without
    // main.
    if (source.QuadVertex.empty()) {
        throw std::runtime_error(fmt::format("shader {} does not draw quad meshes", source.Name));
    }
    return Compile(GL_VERTEX_SHADER, {preamble, quads->VertexSource(), source.QuadVertex},
                   source.Name);
}

}  // namespace

ShaderProgram::ShaderProgram(const ShaderSource& source, const std::vector<std::string>& keywords,
                             const QuadFormat* quads)
    : _queue(source.Queue), _cullBackFaces(source.CullBackFaces) {
    const std::string preamble = Preamble(source, keywords);
    const unsigned vertex = CompileVertex(source, preamble, quads);
    const unsigned fragment = Compile(GL_FRAGMENT_SHADER, {preamble, source.Fragment}, source.Name);
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // A shader still attached is only marked for deletion here; GL frees it together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        // The destructor does not run when a constructor throws, so the program is released here.
        glDeleteProgram(_program);
        throw std::runtime_error(fmt::format("shader {} does not link: {}", source.Name, log));
    }
    ReadUniforms();
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(_program);
}

void ShaderProgram::Use() const {
    glUseProgram(_program);
}

int ShaderProgram::Location(std::string_view name) const {
    for (const Uniform& uniform : _uniforms) {
        if (uniform.Name == name) {
            return uniform.Location;
        }
    }
    // GL ignores uniform writes to location -1, so callers may set a uniform that this variant
    // compiled out.
    return -1;
}

void ShaderProgram::ReadUniforms() {
    GLint count = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                           name);
        _uniforms.push_back({name, glGetUniformLocation(_program, name), type});
    }
}

}  // namespace Platform::GL
