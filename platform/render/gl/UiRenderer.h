#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Color32.h"
#include "platform/ui/UiQuad.h"

namespace Platform::GL {

class GpuTexture;
class RenderTarget;
class ShaderProgram;

// Draws the interface's quads over what a target already holds: screen pixels with y up from
// the bottom-left corner, back to front, alpha blended, without depth. All quads go into one
// vertex buffer; neighbours with the same texture share a draw call. Needs a current context.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(const Ui::UiDrawList& quads, RenderTarget& target);
    // Of the last Draw.
    int DrawCalls() const { return _drawCalls; }

private:
    struct Vertex {
        float X, Y, U, V;
        Color32 Tint;
    };
    struct Batch {
        const GpuTexture* Texture;
        int FirstQuad;
        int QuadCount;
    };
    // A texture's GPU copy lives while the texture does; the weak reference tells a texture
    // apart from a later one at the same address.
    struct CachedTexture {
        std::weak_ptr<const Texture> Source;
        std::unique_ptr<GpuTexture> Copy;
    };

    void BuildBatches(const Ui::UiDrawList& quads);
    void Upload();
    void Submit(const RenderTarget& target);
    const GpuTexture& TextureFor(const std::shared_ptr<const Texture>& texture);
    void ForgetDeadTextures();

    std::unique_ptr<ShaderProgram> _program;
    int _screenSizeLocation = -1;
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    std::size_t _vertexCapacity = 0;  // bytes
    int _indexedQuads = 0;
    std::unique_ptr<GpuTexture> _white;
    std::unordered_map<const Texture*, CachedTexture> _textures;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    int _drawCalls = 0;
};

}  // namespace Platform::GL
