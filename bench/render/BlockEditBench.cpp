#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "DefaultBenchWorld.h"
#include "platform/core/Engine.h"
#include "render/ChunkObject.h"
#include "render/ChunkRenderer.h"
#include "render/WorldLighting.h"
#include "voxel/IWorldLighting.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

constexpr float FrameSeconds = 1.0f / 60;
// A mark is taken up in one after-update pass and rebuilt in the next.
constexpr int FramesPerRebuild = 2;

// The game's chunk object, counting the rebuilds its after-update pass runs.
class CountingChunkObject : public ChunkObject {
public:
    void RebuildMesh(Chunk& chunk) override {
        ++rebuilds;
        ChunkObject::RebuildMesh(chunk);
    }

    static inline std::size_t rebuilds = 0;
};

// The default bench world with the block lighting installed and a chunk object in the engine on
// every chunk, each meshed once.
class EditedWorld {
public:
    EditedWorld() {
        InstallBlockLighting();
        CreateChunkObjects();
    }

    ~EditedWorld() {
        IWorldLighting::Install(nullptr);
        ChunkObject::Clear();
    }

    bool HasCatalogue() const { return _base.HasCatalogue(); }
    World& Get() { return _base.Get(); }

    // The topmost covering block of the column: where the player digs or builds.
    Block& Surface(int x, int z) {
        int y = _world.WorldVisibleSizeY() - 1;
        while (y > 0 && !_world(x, y, z).IsSolid()) {
            --y;
        }
        return _world(x, y, z);
    }

    // Runs the frames in which the chunk objects take up their marks and rebuild.
    void RunRebuildFrames() { _engine.RunFrames(FramesPerRebuild, FrameSeconds); }

private:
    void CreateChunkObjects() {
        for (int cx = 0; cx < World::VisibleX(); ++cx) {
            for (int cy = 0; cy < World::VisibleY(); ++cy) {
                for (int cz = 0; cz < World::VisibleZ(); ++cz) {
                    auto& object =
                        _engine.CreateObject("chunk").AddComponent<CountingChunkObject>();
                    _world.CreateChunkMesh(cx, cy, cz, object);
                }
            }
        }
        // Lets the objects start, so that their first pass is not part of an edit.
        _engine.RunFrames(FramesPerRebuild, FrameSeconds);
    }

    DefaultBenchWorld _base;
    World& _world = _base.Get();
    Platform::Engine& _engine = _base.GetEngine();
};

// Digs a surface block out or puts it back, refreshes the world around it, then runs the frames
// in which the game's chunk objects rebuild every chunk the edit dirtied.
void BM_BlockEditAndRebuild(benchmark::State& state) {
    ChunkRenderer::SetSmoothLight(true);
    ChunkRenderer::SetVoxelBorder(true);
    ChunkRenderer::SetLightAttenuation(false);
    EditedWorld world;
    if (!world.HasCatalogue()) {
        state.SkipWithError("the default block list did not load");
        return;
    }
    Block& surface = world.Surface(60, 130);
    const BlockType original = surface.Type();

    const auto idleStart = std::chrono::steady_clock::now();
    world.RunRebuildFrames();
    const std::chrono::nanoseconds idle = std::chrono::steady_clock::now() - idleStart;

    CountingChunkObject::rebuilds = 0;
    bool dug = false;
    for (auto _ : state) {
        dug = !dug;
        surface.SetType(dug ? BlockType::Air : original);
        world.Get().RefreshChunkMesh(&surface, nullptr);
        world.RunRebuildFrames();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["chunks_rebuilt"] =
        static_cast<double>(CountingChunkObject::rebuilds) / iterations;
    state.counters["idle_frames_us"] = static_cast<double>(idle.count()) / 1000.0;

    if (dug) {
        surface.SetType(original);
        world.Get().RefreshChunkMesh(&surface, nullptr);
        world.RunRebuildFrames();
    }
    ChunkRenderer::SetSmoothLight(false);
    ChunkRenderer::SetVoxelBorder(false);
    ChunkRenderer::Free();
}
BENCHMARK(BM_BlockEditAndRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace VoxelEngine
