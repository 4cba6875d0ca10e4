#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "AllocationCounter.h"
#include "WorldStart.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/EglContext.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/SceneRenderer.h"
#include "player/CharacterSkills.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int MaxFramesToPlay = 1000;
// Frames for the player to land and every first upload to happen.
constexpr int WarmFrames = 120;
constexpr std::uint32_t WorldSeed = 1;

// The island played at its spawn point and drawn each frame by the OpenGL backend into an
// off-screen 1280 x 720 target through Mesa: the chunk objects of the world scene, its sky and
// everything else its mesh renderers show. The render stage times the renderer's preparation
// and counts its allocations and uploads: once the world stands still, the preparation should
// take at most 0.3 ms, allocate nothing and upload nothing.
class DrawnPlay {
public:
    DrawnPlay() {
        setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
        setenv("EGL_PLATFORM", "surfaceless", 0);
        const auto cache = std::filesystem::temp_directory_path() / "tarrowind-bench-shaders";
        setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 0);
        _context = std::make_unique<Platform::GL::EglContext>();
        _target = std::make_unique<Platform::GL::FrameTarget>(1280, 720);
        _scene = std::make_unique<Platform::GL::SceneRenderer>(_start.Engine());
        _start.Engine().renderStage = [this] { Render(); };
    }
    ~DrawnPlay() { _start.Engine().renderStage = nullptr; }
    DrawnPlay(const DrawnPlay&) = delete;
    DrawnPlay& operator=(const DrawnPlay&) = delete;

    // Opens the island and plays until the player stands at the spawn point, then a while more.
    bool Open() {
        Platform::Random::SetSeed(WorldSeed);
        if (!_start.Open()) {
            return false;
        }
        auto* skills = _start.Engine().FindObjectOfType<VoxelGame::Character::CharacterSkills>();
        for (int frame = 0; skills != nullptr && frame < MaxFramesToPlay && !skills->WorldCreated();
             ++frame) {
            Frame();
        }
        for (int frame = 0; frame < WarmFrames; ++frame) {
            Frame();
        }
        glFinish();
        return skills != nullptr && skills->WorldCreated();
    }

    void Frame() { _start.Engine().RunFrame(FrameSeconds); }
    void ResetCounts() {
        _prepare = {};
        _prepareAllocations = 0;
        _uploads = 0;
    }
    Clock::duration PrepareTime() const { return _prepare; }
    std::size_t PrepareAllocations() const { return _prepareAllocations; }
    int Uploads() const { return _uploads; }
    const Platform::GL::RenderStats& Stats() const { return _scene->Stats(); }

private:
    void Render() {
        const std::size_t allocations = Tarrowind::Bench::AllocationCount();
        const Clock::time_point start = Clock::now();
        _scene->Prepare(*_target);
        _prepare += Clock::now() - start;
        _prepareAllocations += Tarrowind::Bench::AllocationCount() - allocations;
        _uploads += _scene->Stats().Uploads;
        _scene->Draw(*_target);
    }

    WorldStart _start;
    std::unique_ptr<Platform::GL::EglContext> _context;
    std::unique_ptr<Platform::GL::FrameTarget> _target;
    std::unique_ptr<Platform::GL::SceneRenderer> _scene;
    Clock::duration _prepare{};
    std::size_t _prepareAllocations = 0;
    int _uploads = 0;
};

void ReportScene(benchmark::State& state, const DrawnPlay& play) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["prepare_ms"] =
        std::chrono::duration<double, std::milli>(play.PrepareTime()).count() / iterations;
    state.counters["prepare_allocs_per_frame"] =
        static_cast<double>(play.PrepareAllocations()) / iterations;
    state.counters["uploads_per_frame"] = play.Uploads() / iterations;
    state.counters["mesh_renderers"] =
        static_cast<double>(Platform::MeshRenderer::Enabled().size());
    state.counters["meshes_drawn"] = play.Stats().Visible;
    state.counters["culled"] = play.Stats().Culled;
    state.counters["draw_calls"] = play.Stats().DrawCalls;
    state.counters["triangles_drawn"] = static_cast<double>(play.Stats().Triangles);
}

// A frame of play standing at the spawn point, drawn and waited for: the game's frame stages,
// the renderer's preparation (counted apart) and Mesa's drawing.
void BM_PlayFrameWithMesa(benchmark::State& state) {
    const Platform::LogCapture quiet;
    DrawnPlay play;
    if (!play.Open()) {
        state.SkipWithError("the world scene never became playable");
        return;
    }
    play.ResetCounts();
    for (auto _ : state) {
        play.Frame();
        glFinish();
    }
    ReportScene(state, play);
}
BENCHMARK(BM_PlayFrameWithMesa)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
