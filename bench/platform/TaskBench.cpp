/*
 * Measures the engine's cost of resuming many waiting tasks, all started on a single component, by
 * timing whole frames.
 */
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

using namespace Platform;

constexpr int TaskCount = 10000;

class Looper : public Component {
public:
    Task Loop() {
        // Never finishes, so the number of waiting tasks stays the same in every timed frame.
        while (true) {
            co_await WaitOneFrame();
        }
    }
};

// A whole frame in which 10,000 tasks each wait one frame.
void BM_FrameResuming10000Tasks(benchmark::State& state) {
    Engine engine;
    Looper& looper = engine.CreateObject("looper").AddComponent<Looper>();
    for (int i = 0; i < TaskCount; ++i) {
        looper.StartTask(looper.Loop());
    }
    engine.RunFrame(1.0f / 60);
    for (auto _ : state) {
        engine.RunFrame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * TaskCount);
    // Inverting the rate gives time per resume: a 1 ms frame over 10,000 tasks reports 100 ns.
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * TaskCount,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FrameResuming10000Tasks);

}  // namespace
