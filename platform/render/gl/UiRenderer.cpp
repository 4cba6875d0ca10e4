/*
 * Turns a list of interface quads into a few indexed draw calls on a render target. Draw first
 * builds vertices and batches on the CPU, then uploads and submits them if there is something to
 * draw and the target has an area, and finally drops GPU copies whose textures are gone. That
 * clean-up comes last because the batches point at those copies. The vertex and index buffers are
 * kept between frames and only grow.
 */
#include "platform/render/gl/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/render/Texture.h"
#include "platform/render/gl/GpuTexture.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/ShaderProgram.h"

namespace Platform::GL {
namespace {

// Maps pixels to clip space: with a width of 800, x = 200 becomes 200 / 800 * 2 - 1 = -0.5. Pixel
// (0, 0) lands on (-1, -1), the bottom-left corner.
constexpr std::string_view InterfaceVertex = R"(
layout(location = 0) in vec2 inPosition;
layout(location = 1) in vec2 inUV;
layout(location = 2) in vec4 inColor;
uniform vec2 _ScreenSize;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = inUV;
    vColor = inColor;
    gl_Position = vec4(inPosition / _ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view InterfaceFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D _MainTex;
void main() {
    fragColor = texture(_MainTex, vUV) * vColor;
}
)";

constexpr ShaderSource Interface{"Interface", "", InterfaceVertex, InterfaceFragment,
                                 RenderQueue::Transparent};

constexpr int IndicesPerQuad = 6;

// Clamps first, since converting a float outside the byte's range is undefined. Adding 0.5 rounds
// to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Color32 Tint(const glm::vec4& color) {
    return {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
}

}  // namespace

// The white pixel stands in for a quad's missing texture: multiplying by it leaves the plain tint,
// so untextured quads need no second shader.
UiRenderer::UiRenderer()
    : _program(std::make_unique<ShaderProgram>(Interface, std::vector<std::string>{})),
      _white(std::make_unique<GpuTexture>(Texture("White", 1, 1, {255, 255, 255, 255}))) {
    _screenSizeLocation = _program->Location("_ScreenSize");
    _program->Use();
    // Texture unit 0 is the one Submit binds each batch's texture to. The value stays with the
    // program, so it is set once.
    glUniform1i(_program->Location("_MainTex"), 0);

    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, X)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, U)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          offset(offsetof(Vertex, Tint)));
    glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

void UiRenderer::Draw(const Ui::UiDrawList& quads, RenderTarget& target) {
    _drawCalls = 0;
    BuildBatches(quads);
    if (!_batches.empty() && target.Width() > 0 && target.Height() > 0) {
        Upload();
        Submit(target);
    }
    ForgetDeadTextures();
}

void UiRenderer::BuildBatches(const Ui::UiDrawList& quads) {
    _vertices.clear();
    _batches.clear();
    for (const Ui::UiQuad& quad : quads) {
        // The copy sits behind a unique_ptr, so this address holds even when later lookups make
        // the texture map rehash.
        const GpuTexture* texture = &TextureFor(quad.texture);
        const int index = static_cast<int>(_vertices.size() / 4);
        // Only neighbours merge, because reordering would break back-to-front blending: textures
        // A, A, B, A give three batches.
        if (_batches.empty() || _batches.back().Texture != texture) {
            _batches.push_back({texture, index, 0});
        }
        ++_batches.back().QuadCount;
        const Color32 tint = Tint(quad.color);
        const Ui::Rect& r = quad.rect;
        const Ui::Rect& uv = quad.uv;
        // The corners run bottom-left, bottom-right, top-right, top-left for a rect with min below
        // max; the index pattern in Upload relies on this order.
        _vertices.push_back({r.min.x, r.min.y, uv.min.x, uv.min.y, tint});
        _vertices.push_back({r.max.x, r.min.y, uv.max.x, uv.min.y, tint});
        _vertices.push_back({r.max.x, r.max.y, uv.max.x, uv.max.y, tint});
        _vertices.push_back({r.min.x, r.max.y, uv.min.x, uv.max.y, tint});
    }
}

// The buffer keeps its largest size; each frame orphans it, so the driver need not wait for
// the previous frame's draws.
void UiRenderer::Upload() {
    // The element buffer binding belongs to the vertex array, so the array has to be bound before
    // the index buffer is attached further down.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const std::size_t bytes = _vertices.size() * sizeof(Vertex);
    _vertexCapacity = std::max(_vertexCapacity, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexCapacity), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());

    const int quads = static_cast<int>(_vertices.size() / 4);
    // Indices depend only on a quad's number, never on its content, so a buffer that covers enough
    // quads serves every frame.
    if (quads <= _indexedQuads) {
        return;
    }
    // Doubling keeps rebuilds rare while the interface grows: going from 10 quads to 11 makes room
    // for 20.
    _indexedQuads = std::max(quads, _indexedQuads * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(std::size_t(_indexedQuads) * IndicesPerQuad);
    for (std::uint32_t quad = 0; quad < static_cast<std::uint32_t>(_indexedQuads); ++quad) {
        // Two triangles share the diagonal from corner 0 to corner 2. Quad 2 gets 8, 9, 10 and 8,
        // 10, 11.
        for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(quad * 4 + corner);
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

void UiRenderer::Submit(const RenderTarget& target) {
    target.Bind();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up as coverage, so a read-back picture stays opaque under the interface.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program->Use();
    glUniform2f(_screenSizeLocation, static_cast<float>(target.Width()),
                static_cast<float>(target.Height()));
    glBindVertexArray(_vertexArray);
    for (const Batch& batch : _batches) {
        batch.Texture->Bind(0);
        // With an element buffer bound, the last argument of glDrawElements is a byte offset:
        // first quad 3 starts at index 18, byte 72.
        const std::size_t first = std::size_t(batch.FirstQuad) * IndicesPerQuad;
        glDrawElements(GL_TRIANGLES, batch.QuadCount * IndicesPerQuad, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
        ++_drawCalls;
    }
    // Blending goes off and depth writes and tests come back on for whatever draws next. Face
    // culling stays off, so a later pass that needs it has to enable it.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

const GpuTexture& UiRenderer::TextureFor(const std::shared_ptr<const Texture>& texture) {
    if (texture == nullptr) {
        return *_white;
    }
    CachedTexture& cached = _textures[texture.get()];
    // Compares ownership instead of addresses. The weak reference keeps its control block alive
    // after the texture dies, so a new texture at the old address has a different owner and gets a
    // fresh copy.
    const bool same = !cached.Source.owner_before(texture) && !texture.owner_before(cached.Source);
    if (cached.Copy == nullptr || !same) {
        cached.Source = texture;
        cached.Copy = std::make_unique<GpuTexture>(*texture);
    }
    return *cached.Copy;
}

void UiRenderer::ForgetDeadTextures() {
    // Destroys the GPU copies along with their entries, so it needs the context current, as
    // drawing does.
    std::erase_if(_textures, [](const auto& entry) { return entry.second.Source.expired(); });
}

}  // namespace Platform::GL
