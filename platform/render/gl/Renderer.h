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
#include "platform/render/gl/ShaderVariants.h"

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
    int ProgramChanges = 0;
    int MaterialChanges = 0;  // material values given to a program
    int Uploads = 0;          // meshes copied to the GPU
};

// Draws lists of meshes for a camera with the OpenGL 3.3 backend: culls by the meshes' bounds,
// then draws opaque submeshes, cutout ones, and transparent ones back to front by object
// distance. A quad mesh's submesh is one indexed draw, four vertices a quad. Keeps the GPU
// copies of meshes, textures and shader variants between frames: a mesh is copied when it is
// drawn and changed since its last copy (its revision), never while it is culled; a mesh left
// out of the lists for a while loses its copy. Needs a current context.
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
    // handlers, culls, fires its pre-render handlers, sorts the draws and works out the values
    // each material gives its shader. Uploads the visible meshes that changed.
    void Prepare(Camera& camera, std::span<const DrawItem> items, const RenderTarget& target);
    // Clears the target to the camera's background and submits the prepared draws.
    void Draw(RenderTarget& target);
    const RenderStats& Stats() const { return _stats; }
    // The renderer's mesh and own material where its object stands, on its object's layer.
    static DrawItem ItemOf(MeshRenderer& renderer);
    // Drops the GPU copy of a mesh that goes away.
    void Forget(const Mesh& mesh);
    // The revision of the mesh's GPU copy; 0 when it has none.
    std::uint64_t UploadedRevision(const Mesh& mesh) const;

private:
    struct DrawCall {
        const ShaderProgram* Program;
        int MaterialState;  // into _materialStates
        const GpuMesh* Buffers;
        const glm::mat4* ObjectToWorld;
        int SubMesh;
        float Distance;
        int Order;  // of gathering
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
        glm::vec4 FogColor{0.0f};
    };
    // One uniform as a material sets it for this frame.
    struct UniformValue {
        int Location;
        unsigned Type;
        glm::vec4 Value;
        const GpuTexture* Texture;
        int Unit;
    };
    // A material's values for its program: a range of _uniformValues.
    struct MaterialState {
        std::size_t First;
        std::size_t End;
    };
    struct CachedMesh {
        std::unique_ptr<GpuMesh> Buffers;
        unsigned LastFrame = 0;
    };

    void Cull(const Camera& camera, std::span<const DrawItem> items);
    void Gather();
    int ResolveMaterial(const ShaderProgram& program, const Material& material);
    void Sort();
    void Submit();
    void ApplyFrameValues(const ShaderProgram& program);
    void ApplyMaterial(const MaterialState& state);
    GpuMesh& BuffersFor(const Mesh& mesh);
    void ForgetUnusedMeshes(std::span<const DrawItem> items);
    const GpuTexture& TextureFor(const std::string& name);

    TextureSource _textures;
    std::unordered_map<const Mesh*, CachedMesh> _meshes;
    std::map<std::string, std::unique_ptr<GpuTexture>, std::less<>> _gpuTextures;
    std::unique_ptr<GpuTexture> _white;
    ShaderVariants _variants;
    std::vector<UniformValue> _uniformValues;
    std::vector<MaterialState> _materialStates;
    std::vector<Visible> _visible;
    std::vector<DrawCall> _draws;
    // Programs that have this Draw's camera values.
    std::vector<const ShaderProgram*> _programsWithFrame;
    RenderStats _stats;
    FrameView _view;
    unsigned _frame = 0;
};

}  // namespace Platform::GL
