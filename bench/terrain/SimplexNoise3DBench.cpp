/*
 * Measures the simplex noise per sample, for single calls against batch calls, on ordered and on
 * scattered points, and for the cave density by cell against by column. The point sets are built
 * before the timed loops, and paired benchmarks use identical ones so that their figures can be
 * compared. Results are passed to DoNotOptimize, without which the compiler could drop the work
 * being timed.
 */
#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>
#include <random>
#include <vector>

#include "terrain/SimplexNoise3D.h"

namespace {

using VoxelEngine::SimplexNoise3D;

std::vector<glm::vec3> RandomPoints(int count) {
    // The fixed seed repeats the same points in each run, so the single and batch variants sample
    // alike.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    std::vector<glm::vec3> points(count);
    for (glm::vec3& p : points) {
        // Braces evaluate from left to right, so x, y and z take their draws in a fixed order.
        p = {coordinate(random), coordinate(random), coordinate(random)};
    }
    return points;
}

void SetSampleCounter(benchmark::State& state, int samplesPerIteration) {
    // kIsRate divides the samples by the elapsed seconds and kInvert flips that into seconds per
    // sample. For example, 1000 iterations of 32768 samples in 0.65536 s are 50 million a second,
    // shown as 20n.
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * samplesPerIteration,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Cells walked as the generators walk them (y fastest), at the cave density's scale.
std::vector<glm::vec3> GridPoints(int size, int height, float scale) {
    std::vector<glm::vec3> points;
    for (int x = 0; x < size; ++x) {
        for (int z = 0; z < size; ++z) {
            for (int y = 0; y < height; ++y) {
                // The float scale keeps this from being integer division: at scale 25 neighbouring
                // cells lie 0.04 apart, and 32 cells reach from 0 to 1.24.
                points.push_back({x / scale, y / scale, z / scale});
            }
        }
    }
    return points;
}

void RunNoise(benchmark::State& state, const std::vector<glm::vec3>& points) {
    const SimplexNoise3D noise("Tarrowind");
    for (auto _ : state) {
        for (const glm::vec3& p : points) {
            benchmark::DoNotOptimize(noise.Noise(p.x, p.y, p.z));
        }
    }
    SetSampleCounter(state, static_cast<int>(points.size()));
}

void BM_Noise(benchmark::State& state) {
    RunNoise(state, GridPoints(32, 32, 25.0f));
}
BENCHMARK(BM_Noise);

// Scattered points: no two samples share a cell, so nothing about one predicts the next.
void BM_NoiseRandomPoints(benchmark::State& state) {
    RunNoise(state, RandomPoints(4096));
}
BENCHMARK(BM_NoiseRandomPoints);

// The same points as BM_Noise and BM_NoiseRandomPoints, all in one batch call.
void RunNoiseBatch(benchmark::State& state, const std::vector<glm::vec3>& points) {
    const SimplexNoise3D noise("Tarrowind");
    // Allocated once outside the loop, with one slot for each point, so the timing holds no
    // allocation.
    std::vector<float> out(points.size());
    for (auto _ : state) {
        noise.Noise(points, out);
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat the buffer as read, so the writes of each iteration have to
        // happen.
        benchmark::ClobberMemory();
    }
    SetSampleCounter(state, static_cast<int>(points.size()));
}

void BM_NoiseBatch(benchmark::State& state) {
    RunNoiseBatch(state, GridPoints(32, 32, 25.0f));
}
BENCHMARK(BM_NoiseBatch);

void BM_NoiseBatchRandomPoints(benchmark::State& state) {
    RunNoiseBatch(state, RandomPoints(4096));
}
BENCHMARK(BM_NoiseBatchRandomPoints);

// The cave density of a 64 × 32 × 64 block of cells: two octaves each.
void BM_GetDensity(benchmark::State& state) {
    const SimplexNoise3D noise("Tarrowind");
    constexpr int Size = 64;
    constexpr int Height = 32;
    for (auto _ : state) {
        for (int x = 0; x < Size; ++x) {
            for (int z = 0; z < Size; ++z) {
                for (int y = 0; y < Height; ++y) {
                    benchmark::DoNotOptimize(noise.GetDensity({x, y, z}));
                }
            }
        }
    }
    SetSampleCounter(state, Size * Size * Height);
}
BENCHMARK(BM_GetDensity);

// The same cells, a column of 32 at a time.
void BM_GetDensities(benchmark::State& state) {
    const SimplexNoise3D noise("Tarrowind");
    constexpr int Size = 64;
    constexpr int Height = 32;
    // The length sets how many cells a call fills, here 32 upwards from y = 0. The 64 × 64 columns
    // make 131072 samples, as many as BM_GetDensity takes.
    std::vector<int> column(Height);
    for (auto _ : state) {
        for (int x = 0; x < Size; ++x) {
            for (int z = 0; z < Size; ++z) {
                noise.GetDensities(x, 0, z, column);
                benchmark::DoNotOptimize(column.data());
            }
        }
    }
    SetSampleCounter(state, Size * Size * Height);
}
BENCHMARK(BM_GetDensities);

// Times the set-up from a seed string, which the other benchmarks keep outside their loops.
void BM_Construct(benchmark::State& state) {
    for (auto _ : state) {
        SimplexNoise3D noise("Tarrowind");
        benchmark::DoNotOptimize(noise);
    }
}
BENCHMARK(BM_Construct);

}  // namespace
