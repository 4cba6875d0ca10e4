#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "DefaultBenchWorld.h"
#include "platform/render/Mesh.h"
#include "render/ChunkRenderer.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

// The default bench world with a render and a collision mesh for every chunk.
class MeshedWorld {
public:
    MeshedWorld() { _meshes.resize(_world.Get().Chunks().size()); }

    bool HasCatalogue() const { return _world.HasCatalogue(); }

    // Meshes every chunk; gives the number of quads emitted.
    std::size_t MeshAll() {
        std::size_t quads = 0;
        std::size_t i = 0;
        for (Chunk& chunk : _world.Get().Chunks()) {
            ChunkRenderer::Render(chunk, _meshes[i].render, _meshes[i].collision);
            quads += ChunkRenderer::Counts().Total();
            ++i;
        }
        return quads;
    }

    std::size_t ChunkCount() { return _world.Get().Chunks().size(); }

private:
    struct Meshes {
        Platform::Mesh render;
        Platform::Mesh collision;
    };

    DefaultBenchWorld _world;
    std::vector<Meshes> _meshes;
};

// Every chunk of the world, render and collision mesh, smooth light and voxel border on; the
// meshes are warmed up by one build first, as the game rebuilds the same chunk objects.
void BM_MeshDefaultWorld(benchmark::State& state) {
    MeshedWorld world;
    if (!world.HasCatalogue()) {
        state.SkipWithError("the default block list did not load");
        return;
    }
    ChunkRenderer::SetSmoothLight(true);
    ChunkRenderer::SetVoxelBorder(true);
    ChunkRenderer::SetLightAttenuation(false);
    const std::size_t quads = world.MeshAll();

    const std::size_t allocationsBefore = Tarrowind::Bench::AllocationCount();
    std::chrono::nanoseconds elapsed{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(world.MeshAll());
        elapsed += std::chrono::steady_clock::now() - start;
    }
    const std::size_t allocations = Tarrowind::Bench::AllocationCount() - allocationsBefore;

    const auto iterations = static_cast<double>(state.iterations());
    const double builds = iterations * static_cast<double>(world.ChunkCount());
    state.counters["chunks"] = static_cast<double>(world.ChunkCount());
    state.counters["faces"] = static_cast<double>(quads);
    state.counters["ns_per_face"] =
        static_cast<double>(elapsed.count()) / (iterations * static_cast<double>(quads));
    state.counters["allocs_per_chunk"] = static_cast<double>(allocations) / builds;
    ChunkRenderer::SetSmoothLight(false);
    ChunkRenderer::SetVoxelBorder(false);
    ChunkRenderer::Free();
}
BENCHMARK(BM_MeshDefaultWorld)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace VoxelEngine
