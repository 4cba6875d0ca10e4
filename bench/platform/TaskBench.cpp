#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

using namespace Platform;

constexpr int TaskCount = 10000;

class Looper : public Component {
public:
    Task Loop() {
        while (true) {
            co_await WaitOneFrame();
        }
    }
};

Looper& StartLoopers(Engine& engine) {
    Looper& looper = engine.CreateObject("looper").AddComponent<Looper>();
    for (int i = 0; i < TaskCount; ++i) {
        looper.StartTask(looper.Loop());
    }
    engine.RunFrame(1.0f / 60);
    return looper;
}

void SetCounters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * TaskCount);
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * TaskCount,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// A whole frame in which 10,000 tasks each wait one frame.
void BM_FrameResuming10000Tasks(benchmark::State& state) {
    Engine engine;
    StartLoopers(engine);
    for (auto _ : state) {
        engine.RunFrame(1.0f / 60);
    }
    SetCounters(state);
}
BENCHMARK(BM_FrameResuming10000Tasks);

// The task stage alone.
void BM_TaskStageResuming10000Tasks(benchmark::State& state) {
    Engine engine;
    StartLoopers(engine);
    for (auto _ : state) {
        engine.Tasks().ResumeFrameTasks();
    }
    SetCounters(state);
}
BENCHMARK(BM_TaskStageResuming10000Tasks);

}  // namespace
