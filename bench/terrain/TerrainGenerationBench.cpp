#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "terrain/IsleTerrainGenerator.h"
#include "terrain/PlaneTerrainGenerator.h"
#include "terrain/SquareBlockTerrainGenerator.h"
#include "voxel/World.h"

namespace {

using namespace VoxelEngine;

// The default world: 24 × 4 × 24 chunks, 192 × 32 × 192 blocks.
constexpr int ChunksX = 24;
constexpr int ChunksY = 4;
constexpr int ChunksZ = 24;

// Generates a fresh default world per iteration, driving the task frame by frame to its end;
// the world's construction is not timed.
template <class Generator>
void RunGeneration(benchmark::State& state, Generator& generator, Platform::Engine& engine) {
    Platform::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>("bench", "", ChunksX, ChunksY, ChunksZ);
        state.ResumeTiming();
        Platform::TaskHandle task = generator.StartTask(generator.CreateWorldFromSeed(*world));
        while (task.IsRunning()) {
            engine.RunFrame(1.0f / 60);
        }
        benchmark::DoNotOptimize(world->WorldInBytes().data());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["blocks"] = static_cast<double>(ChunksX * ChunksY * ChunksZ * 512);
}

void BM_GenerateSquareBlockWorld(benchmark::State& state) {
    Platform::Engine engine;
    auto& generator = engine.CreateObject("generator").AddComponent<SquareBlockTerrainGenerator>();
    generator.SetSeed("Tarrowind");
    generator.SetDirtHeight(3);
    RunGeneration(state, generator, engine);
}
BENCHMARK(BM_GenerateSquareBlockWorld)->Unit(benchmark::kMillisecond);

// No noise: the cost of writing every cell.
void BM_GeneratePlaneWorld(benchmark::State& state) {
    Platform::Engine engine;
    auto& generator = engine.CreateObject("generator").AddComponent<PlaneTerrainGenerator>();
    generator.SetDirtHeight(3);
    RunGeneration(state, generator, engine);
}
BENCHMARK(BM_GeneratePlaneWorld)->Unit(benchmark::kMillisecond);

void BM_GenerateIsleWorld(benchmark::State& state) {
    Platform::Engine engine;
    auto& generator = engine.CreateObject("generator").AddComponent<IsleTerrainGenerator>();
    generator.SetSeed("Tarrowind");
    generator.SetDirtHeight(3);
    generator.SetWaterHeight(4);
    // A hill across the island, falling to the sea at both shores.
    const Platform::Curve hill({{0, 0, 0, 0}, {0.5f, 1.6f, 0, 0}, {1, 0, 0, 0}});
    generator.TerrainCurve() = hill;
    generator.TerrainCurveZ() = hill;
    RunGeneration(state, generator, engine);
}
BENCHMARK(BM_GenerateIsleWorld)->Unit(benchmark::kMillisecond);

}  // namespace
