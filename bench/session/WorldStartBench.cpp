#include <benchmark/benchmark.h>

#include "WorldStart.h"
#include "platform/core/Log.h"

namespace {

// From opening the world scene to the first playable frame of the catalogue's island, loaded
// from its save file (written by a first visit, outside the timing). Includes the session's
// one-second start wait as 60 idle frames.
void BM_WorldSceneToFirstPlayableFrameFromSaveFile(benchmark::State& state) {
    const Platform::LogCapture quiet;
    WorldStart start;
    if (!start.Open()) {
        state.SkipWithError("the world scene never finished building the world");
        return;
    }
    start.Leave();
    for (auto _ : state) {
        if (!start.Open()) {
            state.SkipWithError("the world scene never finished building the world");
            break;
        }
        state.PauseTiming();
        start.Leave();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WorldSceneToFirstPlayableFrameFromSaveFile)->Unit(benchmark::kMillisecond);

}  // namespace
