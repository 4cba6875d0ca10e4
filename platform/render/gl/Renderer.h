#pragma once

#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/DrawItem.h"
#include "platform/render/gl/ShaderProgram.h"

namespace Platform {
class Camera;
class MeshRenderer;
class Texture;
}  // namespace Platform

namespace Platform::GL {

class RenderTarget;
class GpuMesh;
class GpuTexture;

struct RenderStats {
    int Visible = 0;
    int Culled = 0;
    int DrawCalls = 0;
    std::size_t Triangles = 0;
};

// Draws lists of meshes for a camera with the OpenGL 3.3 backend: culls by bounds, then draws
// opaque submeshes, cutout ones, and transparent ones back to front by object distance. Keeps the
// GPU copies of meshes, textures and shader variants between frames. Needs a current context.
class Renderer {
public:
    // Gives the texture a material names; null when there is none.
    using TextureSource = std::function<std::shared_ptr<Texture>(std::string_view)>;

    explicit Renderer(TextureSource textures);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Prepare, then Draw. Returns before the GPU has finished.
    void Render(Camera& camera, std::span<const DrawItem> items, RenderTarget& target);
    // The CPU side of a frame: sets the camera's pixel size from the target, fires its pre-cull
    // handlers, culls, fires its pre-render handlers and sorts the draws. Uploads changed meshes.
    void Prepare(Camera& camera, std::span<const DrawItem> items, const RenderTarget& target);
    // Clears the target to the camera's background and submits the prepared draws.
    void Draw(RenderTarget& target);
    const RenderStats& Stats() const { return _stats; }
    // The renderer's mesh and own material where its object stands, on its object's layer.
    static DrawItem ItemOf(MeshRenderer& renderer);
    // Drops the GPU copy of a mesh that goes away. A static mesh is uploaded again only when its
    // lists change size or storage; a dynamic one on every frame it is drawn.
    void Forget(const Mesh& mesh);

private:
    struct DrawCall {
        const ShaderProgram* Program;
        const Material* Surface;
        const GpuMesh* Buffers;
        const glm::mat4* ObjectToWorld;
        int SubMesh;
        float Distance;
    };
    struct Visible {
        const DrawItem* Item;
        GpuMesh* Buffers;
        float Distance;
    };
    struct FrameView {
        glm::mat4 WorldToClip{1.0f};
        glm::vec3 CameraPosition{0.0f};
        glm::vec4 Background{0.0f};
    };

    void Cull(const Camera& camera, std::span<const DrawItem> items);
    void Gather();
    void Sort();
    void Submit(const FrameView& view);
    void ApplyMaterial(const ShaderProgram& program, const Material& material,
                       const FrameView& view);
    GpuMesh& BuffersFor(const Mesh& mesh);
    const ShaderProgram* ProgramFor(const Material& material);
    const GpuTexture& TextureFor(const std::string& name);

    TextureSource _textures;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> _meshes;
    std::map<std::string, std::unique_ptr<GpuTexture>, std::less<>> _gpuTextures;
    std::unique_ptr<GpuTexture> _white;
    std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>> _programs;
    // Program of each material seen this frame, with its keyword state.
    std::vector<std::pair<const Material*, const ShaderProgram*>> _frameMaterials;
    std::vector<Visible> _visible;
    std::vector<DrawCall> _draws;
    RenderStats _stats;
    FrameView _view;
};

}  // namespace Platform::GL
