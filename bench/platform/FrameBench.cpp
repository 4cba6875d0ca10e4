#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"

namespace {

using namespace Platform;

constexpr float FrameSeconds = 1.0f / 60;
// The chunk objects of a full world.
constexpr int WorldChunkCount = 2304;

// Overrides none of the frame callbacks.
class Idle : public Component {};

// Does a little work in every frame update.
class Counter : public Component {
public:
    std::uint64_t updates = 0;

protected:
    void OnUpdate() override { benchmark::DoNotOptimize(++updates); }
};

// Overrides the after-update but stops receiving it after the first call, as a component does
// that waits to be told it has work.
class Sleeper : public Component {
protected:
    void OnLateUpdate() override { SetReceives(FrameCallback::LateUpdate, false); }
};

// Runs warm frames over the component count the state names, one object each. The objects lie
// apart in memory, as chunk objects do between their chunks' blocks.
template <class T>
void RunFrames(benchmark::State& state) {
    constexpr std::size_t SpacingBytes = 16 * 1024;
    Engine engine;
    const auto count = state.range(0);
    std::vector<std::unique_ptr<std::byte[]>> spacing;
    for (std::int64_t i = 0; i < count; ++i) {
        engine.CreateObject("object").AddComponent<T>();
        spacing.push_back(std::make_unique<std::byte[]>(SpacingBytes));
    }
    engine.RunFrames(2, FrameSeconds);

    const std::size_t allocationsBefore = Tarrowind::Bench::AllocationCount();
    for (auto _ : state) {
        engine.RunFrame(FrameSeconds);
    }
    const std::size_t allocations = Tarrowind::Bench::AllocationCount() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_FrameOverIdleComponents(benchmark::State& state) {
    RunFrames<Idle>(state);
}
BENCHMARK(BM_FrameOverIdleComponents)->Arg(WorldChunkCount)->Unit(benchmark::kMicrosecond);

void BM_FrameOverUpdatingComponents(benchmark::State& state) {
    RunFrames<Counter>(state);
}
BENCHMARK(BM_FrameOverUpdatingComponents)->Arg(WorldChunkCount)->Unit(benchmark::kMicrosecond);

void BM_FrameOverSleepingComponents(benchmark::State& state) {
    RunFrames<Sleeper>(state);
}
BENCHMARK(BM_FrameOverSleepingComponents)->Arg(WorldChunkCount)->Unit(benchmark::kMicrosecond);

}  // namespace
