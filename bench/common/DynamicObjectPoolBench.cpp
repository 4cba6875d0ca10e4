/*
 * Times how fast an object pool hands out and takes back instances, once for a bare object and
 * once for one with components and a child. Both benchmarks pass their JSON description to one
 * shared routine, which sets up an engine and a pool and then loops over batches of Create and
 * ReturnObject. Setup runs before the benchmark loop, so it is not timed.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <nlohmann/json.hpp>

#include "common/CommonComponents.h"
#include "common/DynamicObjectPool.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/RenderComponents.h"

namespace VoxelEngine::Utils {
namespace {

constexpr int HandOuts = 10000;
constexpr int PoolSize = 32;
// Must divide HandOuts evenly: 10000 / 8 gives 1250 full batches, while 7 would run 1429 batches,
// or 10003 hand-outs, and skew the per-pair figure.
constexpr int InUseAtOnce = 8;

const nlohmann::json PlainObject = {{"name", "Block"}};

// An effect as the tools use it: it plays its effects and starts its timer on every hand-out.
const nlohmann::json PooledEffect = {
    {"name", "Particles"},
    {"components",
     {{{"type", "VoxelEngine.Utils.AutoDestroy"},
       {"fields", {{"_time", 2.0f}, {"_returnToPool", true}}}},
      {{"type", "Platform.ParticleEffect"}}}},
    {"children", {{{"name", "Sparks"}, {"components", {{{"type", "Platform.ParticleEffect"}}}}}}}};

// 10,000 hand-outs and returns, InUseAtOnce at a time, on a pool that has started and filled.
void HandOutAndReturn(benchmark::State& state, const nlohmann::json& root) {
    Platform::Engine engine;
    // The effect's JSON names its component types by string, so they are registered before the
    // pool gets the template.
    RegisterCommonComponents(engine.Registry());
    Platform::RegisterRenderComponents(engine.Registry());
    auto source = std::make_shared<Platform::Template>(root["name"].get<std::string>(), root);
    auto& pool = engine.CreateObject("Pools").AddComponent<DynamicObjectPool>();
    pool.pools = {PoolDescription(source, PoolSize, false)};
    engine.RunFrame(0.02f);

    std::array<Platform::SceneObject*, InUseAtOnce> inUse{};
    for (auto _ : state) {
        for (int done = 0; done < HandOuts; done += InUseAtOnce) {
            for (auto& instance : inUse) {
                instance = pool.Create(source, {1, 2, 3});
            }
            for (auto* instance : inUse) {
                pool.ReturnObject(*instance);
            }
        }
        benchmark::ClobberMemory();
    }
    // The inverted rate is elapsed time divided by iterations times HandOuts, so an iteration of 5
    // ms reports 500 ns per pair.
    state.counters["per_handout_and_return"] = benchmark::Counter(
        HandOuts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PoolHandOutAndReturnPlainObject(benchmark::State& state) {
    HandOutAndReturn(state, PlainObject);
}
BENCHMARK(BM_PoolHandOutAndReturnPlainObject)->Unit(benchmark::kMicrosecond);

void BM_PoolHandOutAndReturnEffect(benchmark::State& state) {
    HandOutAndReturn(state, PooledEffect);
}
BENCHMARK(BM_PoolHandOutAndReturnEffect)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace VoxelEngine::Utils
