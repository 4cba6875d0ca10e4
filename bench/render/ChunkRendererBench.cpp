#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/render/Mesh.h"
#include "render/ChunkRenderer.h"
#include "terrain/SquareBlockTerrainGenerator.h"
#include "voxel/BlockBaseList.h"
#include "voxel/BlockTypes.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

std::string ReadContent(const std::string& path) {
    std::ifstream file(std::string(TARROWIND_CONTENT_DIR) + "/" + path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Empty templates for the particle and model names of the block list.
std::shared_ptr<Platform::Asset> AnyTemplate(std::string_view name, const std::type_info& kind) {
    if (kind != typeid(Platform::Template)) {
        return nullptr;
    }
    return std::make_shared<Platform::Template>(std::string(name),
                                                nlohmann::json{{"name", std::string(name)}});
}

// The default world (24 x 4 x 24 chunks) from the hills-and-caves generator, with its trees in
// the same places every run, and the default block list as the catalogue.
class MeshedWorld {
public:
    MeshedWorld() {
        Platform::LogCapture quiet;
        _engine.Assets().AddSource(AnyTemplate);
        _blockList = LoadBlockBaseList(
            "BlockBaseList", ReadContent("worlds/default/BlockBaseList.json"), _engine.Assets());
        auto& catalogue = _engine.CreateObject("catalogue").AddComponent<BlockTypes>();
        if (_blockList != nullptr) {
            catalogue.CreateBlockBaseList(*_blockList);
        }
        auto& generator =
            _engine.CreateObject("generator").AddComponent<SquareBlockTerrainGenerator>();
        generator.SetSeed("Tarrowind");
        generator.SetDirtHeight(12);
        Platform::Random::SetSeed(1);  // the trees
        Run(generator, generator.CreateWorldFromSeed(_world));
        Run(generator, generator.DrawProps(_world));
        _meshes.resize(_world.Chunks().size());
    }

    bool HasCatalogue() const { return _blockList != nullptr; }

    // Meshes every chunk; gives the number of quads emitted.
    std::size_t MeshAll() {
        std::size_t quads = 0;
        std::size_t i = 0;
        for (Chunk& chunk : _world.Chunks()) {
            ChunkRenderer::Render(chunk, _meshes[i].render, _meshes[i].collision);
            quads += ChunkRenderer::Vertices().size() / 4;
            ++i;
        }
        return quads;
    }

    std::size_t ChunkCount() { return _world.Chunks().size(); }

private:
    struct Meshes {
        Platform::Mesh render;
        Platform::Mesh collision;
    };

    void Run(Platform::Component& owner, Platform::Task task) {
        Platform::TaskHandle handle = owner.StartTask(std::move(task));
        while (handle.IsRunning()) {
            _engine.RunFrame(1.0f / 60);
        }
    }

    Platform::Engine _engine;
    std::shared_ptr<BlockBaseList> _blockList;
    World _world{"default", "", 24, 4, 24};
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
