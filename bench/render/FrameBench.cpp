/*
 * Times the drawing of a meshed voxel world in three ways: the CPU preparation, the GL submission
 * and the whole frame. Each benchmark builds its own DrawnWorld, warms it up with untimed draws,
 * runs its loop and then copies the renderer's statistics into counters. Prepare settles what to
 * draw and Submit issues it, so Submit relies on a Prepare before it; Draw renders a full frame in
 * one call. Shader keywords and fog values are shared by the whole process, so a DrawnWorld resets
 * them when it ends.
 */
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "DefaultBenchWorld.h"
#include "platform/core/SceneObject.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/gl/EglContext.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/SceneRenderer.h"
#include "render/ChunkRenderer.h"

namespace VoxelEngine {
namespace {

constexpr float FarPlane = 300;

// The default bench world meshed and drawn by the scene renderer from the spawn point at the
// world's centre, above the hills, with fog at the far plane, as the game draws it: the chunks
// through a draw source, the sky dome through a mesh renderer.
class DrawnWorld {
public:
    // The final 0 of each setenv keeps a value that the caller has already exported. The variables
    // have to be set before the EGL context is made, because Mesa reads them as it starts up. The
    // context in turn comes before the frame target and the scene renderer, whose GL calls need
    // it.
    explicit DrawnWorld(int width = 1280, int height = 720) {
        setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
        setenv("EGL_PLATFORM", "surfaceless", 0);
        const auto cache = std::filesystem::temp_directory_path() / "tarrowind-bench-shaders";
        setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 0);
        _context = std::make_unique<Platform::GL::EglContext>();
        _target = std::make_unique<Platform::GL::FrameTarget>(width, height);
        MeshChunks();
        PlaceCamera();
        AddSky();
        Platform::ShaderGlobals::EnableKeyword("FOG_ON");
        Platform::ShaderGlobals::EnableKeyword("VOXEL_BORDER");
        Platform::ShaderGlobals::SetGlobalFloat("_fogNearClipPlane", FarPlane - 7.5f);
        Platform::ShaderGlobals::SetGlobalFloat("_fogDeltaClipPlane", 7.5f);
        _scene = std::make_unique<Platform::GL::SceneRenderer>(_world.GetEngine());
        // The callback reaches _chunkItems through this, so the object must stay at its address
        // for as long as the scene renderer may call it.
        _scene->AddDrawSource([this](std::vector<Platform::DrawItem>& items) {
            items.insert(items.end(), _chunkItems.begin(), _chunkItems.end());
        });
    }
    // Without the reset, the keywords and fog set here would still be in force for the next
    // benchmark in the same process.
    ~DrawnWorld() { Platform::ShaderGlobals::Reset(); }

    bool HasCatalogue() const { return _world.HasCatalogue(); }
    void Draw() { _scene->RenderFrame(*_target); }
    void Prepare() { _scene->Prepare(*_target); }
    void Submit() { _scene->Draw(*_target); }
    const Platform::GL::RenderStats& Stats() const { return _scene->Stats(); }
    std::size_t Triangles() const { return _triangles; }

private:
    void MeshChunks() {
        ChunkRenderer::SetSmoothLight(true);
        ChunkRenderer::SetVoxelBorder(true);
        // The order matters: the index 2 used below must stay the cutout shader, as that material
        // alone is given _Cutoff.
        const char* shaders[] = {"VoxelOpaque", "VoxelTransparent", "VoxelCutout"};
        for (std::size_t i = 0; i < _materials.size(); ++i) {
            _materials[i] = std::make_shared<Platform::Material>(shaders[i], shaders[i]);
            _materials[i]->SetTexture("_MainTex", "BlockAtlas");
        }
        _materials[2]->SetFloat("_Cutoff", 0.5f);
        // One collision mesh serves every call, since Render asks for one but the drawing uses
        // just the render mesh.
        Platform::Mesh collision;
        for (Chunk& chunk : _world.Get().Chunks()) {
            // Held by pointer because the draw items keep raw mesh addresses, which would dangle
            // if the vector moved the meshes themselves while growing.
            auto& mesh = _meshes.emplace_back(std::make_unique<Platform::Mesh>());
            ChunkRenderer::Render(chunk, *mesh, collision);
            for (int subMesh = 0; subMesh < mesh->SubMeshCount(); ++subMesh) {
                // A quad is two triangles, so a submesh of 1500 quads adds 3000.
                _triangles += 2 * mesh->Quads(subMesh).size();
            }
            _chunkItems.push_back(
                {mesh.get(), _materials,
                 glm::translate(glm::mat4(1.0f), glm::vec3(chunk.Wx(), chunk.Wy(), chunk.Wz()))});
        }
        ChunkRenderer::Free();
    }

    void PlaceCamera() {
        Platform::SceneObject& eye = _world.GetEngine().CreateObject("Camera");
        eye.SetTag("MainCamera");
        _camera = &eye.AddComponent<Platform::Camera>();
        // With 24 chunks of 8 blocks the world is 192 blocks wide, so 96.5 is the middle of the
        // block that starts at the centre, 96.
        _camera->GetTransform().SetPosition({96.5f, 28.0f, 96.5f});
        _camera->GetTransform().SetRotation(Platform::EulerRotation({15, 45, 0}));
        _camera->SetFarClipPlane(FarPlane);
    }

    void AddSky() {
        Platform::SceneObject& dome = _world.GetEngine().CreateObject("Skydome");
        // Reads _camera, so PlaceCamera must have run. Copying the position once is enough, as
        // nothing here moves the camera afterwards.
        dome.GetTransform().SetPosition(_camera->GetTransform().Position());
        auto& renderer = dome.AddComponent<Platform::MeshRenderer>();
        const Platform::BoxMesh::Box box{glm::vec3(0.0f), glm::vec3(20.0f)};
        Platform::BoxMesh::Build(std::span(&box, 1), 1.0f, renderer.GetMesh());
        Platform::Material& sky = *renderer.GetMaterial();
        sky.SetShaderName("Skydome");
        sky.SetColor("_TopColor", {0.3f, 0.5f, 0.9f, 1});
        sky.SetColor("_HorizonColor", {0.8f, 0.9f, 1, 1});
        sky.SetColor("_BottomColor", {0.5f, 0.5f, 0.5f, 1});
    }

    // Declaration order counts, since members are destroyed in reverse: the scene renderer goes
    // first, then the items, meshes and materials, then the target and its GL context, and last
    // the world whose engine the renderer was built on.
    DefaultBenchWorld _world;
    std::unique_ptr<Platform::GL::EglContext> _context;
    std::unique_ptr<Platform::GL::FrameTarget> _target;
    std::array<std::shared_ptr<Platform::Material>, 3> _materials;
    std::vector<std::unique_ptr<Platform::Mesh>> _meshes;
    std::vector<Platform::DrawItem> _chunkItems;
    Platform::Camera* _camera = nullptr;
    std::unique_ptr<Platform::GL::SceneRenderer> _scene;
    std::size_t _triangles = 0;
};

// Called once after the timed loop. world_triangles covers the chunk meshes in full, whether
// culled or not, and leaves out the sky box.
void ReportScene(benchmark::State& state, const DrawnWorld& world) {
    state.counters["meshes_drawn"] = world.Stats().Visible;
    state.counters["culled"] = world.Stats().Culled;
    state.counters["draw_calls"] = world.Stats().DrawCalls;
    state.counters["program_changes"] = world.Stats().ProgramChanges;
    state.counters["material_changes"] = world.Stats().MaterialChanges;
    state.counters["triangles_drawn"] = static_cast<double>(world.Stats().Triangles);
    state.counters["world_triangles"] = static_cast<double>(world.Triangles());
}

// Draws the first frames, which compile the shaders and upload the meshes, outside the timing.
bool Warm(benchmark::State& state, DrawnWorld& world) {
    // After SkipWithError the caller must return without entering its loop, which is what the
    // false result is for.
    if (!world.HasCatalogue()) {
        state.SkipWithError("the default block list did not load");
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        world.Draw();
    }
    // Waits for the warm-up's queued work, so that it does not spill into the first timed
    // iteration.
    glFinish();
    return true;
}

// Our CPU side of a frame: gathering the items, culling every chunk, sorting the draws and
// working out each material's uniform values.
void BM_FramePrepare(benchmark::State& state) {
    DrawnWorld world;
    if (!Warm(state, world)) {
        return;
    }
    // Taken after the warm-up, so its allocations are not counted. A rise of 600 over 200
    // iterations reports 3 per frame.
    const std::size_t allocations = Tarrowind::Bench::AllocationCount();
    for (auto _ : state) {
        world.Prepare();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(Tarrowind::Bench::AllocationCount() - allocations) /
        static_cast<double>(state.iterations());
    world.Submit();  // for the draw call count
    glFinish();
    ReportScene(state, world);
}
BENCHMARK(BM_FramePrepare)->Unit(benchmark::kMillisecond);

// The CPU time of the GL calls that submit the prepared draws; the GPU's work is waited for
// outside the timing. With llvmpipe this includes Mesa's vertex processing, which runs in this
// thread; a 16 × 9 target keeps that work and the camera's aspect, and drops the rasterisation.
void Submit(benchmark::State& state, int width, int height) {
    DrawnWorld world(width, height);
    if (!Warm(state, world)) {
        return;
    }
    for (auto _ : state) {
        world.Prepare();
        // Just the span between the two clock readings is reported. Prepare falls before it, and
        // glFinish after it empties the queue so the next submission does not wait on this one.
        const auto start = std::chrono::steady_clock::now();
        world.Submit();
        const auto end = std::chrono::steady_clock::now();
        // Takes effect through UseManualTime, which each benchmark that calls this function must
        // have in its registration.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        glFinish();
    }
    ReportScene(state, world);
}

void BM_FrameSubmit(benchmark::State& state) {
    Submit(state, 1280, 720);
}
BENCHMARK(BM_FrameSubmit)->UseManualTime()->Unit(benchmark::kMillisecond);

// 16 × 9 is 144 pixels against 921600 for 1280 × 720, which is 6400 times fewer to fill.
void BM_FrameSubmitTinyTarget(benchmark::State& state) {
    Submit(state, 16, 9);
}
BENCHMARK(BM_FrameSubmitTinyTarget)->UseManualTime()->Unit(benchmark::kMillisecond);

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
// Wall time is needed because llvmpipe rasterises in worker threads, whose work this thread's CPU
// time would miss.
BENCHMARK(BM_FrameWithMesa)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace VoxelEngine
