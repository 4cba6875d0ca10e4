#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "DefaultBenchWorld.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/EglContext.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/Renderer.h"
#include "render/ChunkRenderer.h"

namespace VoxelEngine {
namespace {

constexpr float FarPlane = 300;

// The default bench world meshed, drawn at 1280 x 720 from above its centre with fog at the far
// plane, as the game draws it.
class DrawnWorld {
public:
    DrawnWorld() {
        setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
        setenv("EGL_PLATFORM", "surfaceless", 0);
        const auto cache = std::filesystem::temp_directory_path() / "tarrowind-bench-shaders";
        setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 0);
        _context = std::make_unique<Platform::GL::EglContext>();
        _target = std::make_unique<Platform::GL::FrameTarget>(1280, 720);
        _renderer = std::make_unique<Platform::GL::Renderer>([this](std::string_view name) {
            return _world.GetEngine().Assets().Find<Platform::Texture>(name);
        });
        MeshChunks();
        PlaceCamera();
        Platform::ShaderGlobals::EnableKeyword("FOG_ON");
        Platform::ShaderGlobals::EnableKeyword("VOXEL_BORDER");
        Platform::ShaderGlobals::SetGlobalFloat("_fogNearClipPlane", FarPlane - 7.5f);
        Platform::ShaderGlobals::SetGlobalFloat("_fogDeltaClipPlane", 7.5f);
    }
    ~DrawnWorld() { Platform::ShaderGlobals::Reset(); }

    bool HasCatalogue() const { return _world.HasCatalogue(); }
    void Draw() { _renderer->Render(*_camera, _items, *_target); }
    void Prepare() { _renderer->Prepare(*_camera, _items, *_target); }
    void Submit() { _renderer->Draw(*_target); }
    const Platform::GL::RenderStats& Stats() const { return _renderer->Stats(); }
    std::size_t Triangles() const { return _triangles; }

private:
    void MeshChunks() {
        ChunkRenderer::SetSmoothLight(true);
        ChunkRenderer::SetVoxelBorder(true);
        const char* shaders[] = {"VoxelOpaque", "VoxelTransparent", "VoxelCutout"};
        for (std::size_t i = 0; i < _materials.size(); ++i) {
            _materials[i] = std::make_shared<Platform::Material>(shaders[i], shaders[i]);
            _materials[i]->SetTexture("_MainTex", "BlockAtlas");
        }
        _materials[2]->SetFloat("_Cutoff", 0.5f);
        Platform::Mesh collision;
        for (Chunk& chunk : _world.Get().Chunks()) {
            auto& mesh = _meshes.emplace_back(std::make_unique<Platform::Mesh>());
            ChunkRenderer::Render(chunk, *mesh, collision);
            for (int subMesh = 0; subMesh < mesh->SubMeshCount(); ++subMesh) {
                _triangles += mesh->Triangles(subMesh).size() / 3;
            }
            _items.push_back(
                {mesh.get(), _materials,
                 glm::translate(glm::mat4(1.0f), glm::vec3(chunk.Wx(), chunk.Wy(), chunk.Wz()))});
        }
        ChunkRenderer::Free();
    }

    // The centre of the world, above the hills, looking across them.
    void PlaceCamera() {
        _camera = &_world.GetEngine().CreateObject("Camera").AddComponent<Platform::Camera>();
        _camera->GetTransform().SetPosition({96.5f, 28.0f, 96.5f});
        _camera->GetTransform().SetRotation(Platform::EulerRotation({15, 45, 0}));
        _camera->SetFarClipPlane(FarPlane);
    }

    DefaultBenchWorld _world;
    std::unique_ptr<Platform::GL::EglContext> _context;
    std::unique_ptr<Platform::GL::FrameTarget> _target;
    std::unique_ptr<Platform::GL::Renderer> _renderer;
    std::array<std::shared_ptr<Platform::Material>, 3> _materials;
    std::vector<std::unique_ptr<Platform::Mesh>> _meshes;
    std::vector<Platform::DrawItem> _items;
    Platform::Camera* _camera = nullptr;
    std::size_t _triangles = 0;
};

void ReportScene(benchmark::State& state, const DrawnWorld& world) {
    state.counters["meshes_drawn"] = world.Stats().Visible;
    state.counters["culled"] = world.Stats().Culled;
    state.counters["draw_calls"] = world.Stats().DrawCalls;
    state.counters["triangles_drawn"] = static_cast<double>(world.Stats().Triangles);
    state.counters["world_triangles"] = static_cast<double>(world.Triangles());
}

// Draws the first frame, which compiles the shaders and uploads the meshes, outside the timing.
bool Warm(benchmark::State& state, DrawnWorld& world) {
    if (!world.HasCatalogue()) {
        state.SkipWithError("the default block list did not load");
        return false;
    }
    world.Draw();
    glFinish();
    return true;
}

// Our CPU side of a frame: culling every chunk and sorting the draws.
void BM_FrameCullAndSort(benchmark::State& state) {
    DrawnWorld world;
    if (!Warm(state, world)) {
        return;
    }
    for (auto _ : state) {
        world.Prepare();
    }
    world.Submit();  // for the draw call count
    glFinish();
    ReportScene(state, world);
}
BENCHMARK(BM_FrameCullAndSort)->Unit(benchmark::kMillisecond);

// The CPU time of submitting the prepared draws; the GPU's work is waited for outside the
// timing. With llvmpipe this includes Mesa's vertex processing, which runs in this thread.
void BM_FrameSubmit(benchmark::State& state) {
    DrawnWorld world;
    if (!Warm(state, world)) {
        return;
    }
    for (auto _ : state) {
        world.Prepare();
        const auto start = std::chrono::steady_clock::now();
        world.Submit();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        glFinish();
    }
    ReportScene(state, world);
}
BENCHMARK(BM_FrameSubmit)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole frame with Mesa's software rasteriser, waited for.
void BM_FrameWithMesa(benchmark::State& state) {
    DrawnWorld world;
    if (!Warm(state, world)) {
        return;
    }
    for (auto _ : state) {
        world.Draw();
        glFinish();
    }
    ReportScene(state, world);
}
BENCHMARK(BM_FrameWithMesa)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace VoxelEngine
