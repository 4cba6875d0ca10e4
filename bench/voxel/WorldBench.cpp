#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "voxel/World.h"

namespace {

using VoxelEngine::Block;
using VoxelEngine::BlockType;
using VoxelEngine::World;

constexpr int SizeX = 192;
constexpr int SizeY = 32;
constexpr int SizeZ = 192;
constexpr double BlockCount = double(SizeX) * SizeY * SizeZ;

BlockType TypeAt(int x, int y, int z) {
    return y < 10 + ((x ^ z) & 3) ? BlockType::Stone : BlockType::Air;
}

// Every cell written through the world accessor with a new block, in the generators' order.
void Generate(World& world) {
    for (int x = 0; x < SizeX; ++x) {
        for (int z = 0; z < SizeZ; ++z) {
            for (int y = 0; y < SizeY; ++y) {
                world.Set(x, y, z, Block(TypeAt(x, y, z), x, y, z));
            }
        }
    }
}

// Seconds per block, shown with an SI prefix ("2.1n").
void SetPerBlockCounter(benchmark::State& state, const char* name) {
    state.counters[name] = benchmark::Counter(
        static_cast<double>(state.iterations()) * BlockCount,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// Reads every block of a generated default world, x outermost, z innermost.
void BM_WorldReadEveryBlockRowOrder(benchmark::State& state) {
    World world("bench", "", 24, 4, 24);
    Generate(world);
    for (auto _ : state) {
        unsigned sum = 0;
        for (int x = 0; x < SizeX; ++x) {
            for (int y = 0; y < SizeY; ++y) {
                for (int z = 0; z < SizeZ; ++z) {
                    sum += world(x, y, z).ByteType();
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetPerBlockCounter(state, "ns_per_read");
}
BENCHMARK(BM_WorldReadEveryBlockRowOrder)->Unit(benchmark::kMillisecond);

// Reads every block of a generated default world in the order of the generators and the light
// passes, columns with y innermost.
void BM_WorldReadEveryBlock(benchmark::State& state) {
    World world("bench", "", 24, 4, 24);
    Generate(world);
    for (auto _ : state) {
        unsigned sum = 0;
        for (int x = 0; x < SizeX; ++x) {
            for (int z = 0; z < SizeZ; ++z) {
                for (int y = 0; y < SizeY; ++y) {
                    sum += world(x, y, z).ByteType();
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetPerBlockCounter(state, "ns_per_read");
}
BENCHMARK(BM_WorldReadEveryBlock)->Unit(benchmark::kMillisecond);

// Every block through the chunk accessor, chunk by chunk, as the mesh builder reads.
void BM_ChunkReadEveryBlock(benchmark::State& state) {
    World world("bench", "", 24, 4, 24);
    Generate(world);
    for (auto _ : state) {
        unsigned sum = 0;
        for (VoxelEngine::Chunk& chunk : world.Chunks()) {
            for (int x = 0; x < 8; ++x) {
                for (int y = 0; y < 8; ++y) {
                    for (int z = 0; z < 8; ++z) {
                        sum += chunk(x, y, z).ByteType();
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetPerBlockCounter(state, "ns_per_read");
}
BENCHMARK(BM_ChunkReadEveryBlock)->Unit(benchmark::kMillisecond);

// Writing every cell of a new default world, as a generator does (without its noise).
void BM_WorldWriteEveryBlockOfANewWorld(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>("bench", "", 24, 4, 24);
        state.ResumeTiming();
        Generate(*world);
        benchmark::DoNotOptimize(world->WorldInBytes().data());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    SetPerBlockCounter(state, "ns_per_write");
}
BENCHMARK(BM_WorldWriteEveryBlockOfANewWorld)->Unit(benchmark::kMillisecond);

double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Resident memory of the whole process while it holds a default world with every cell cached.
// Run it alone (--benchmark_filter) so that no other case's memory is counted.
void BM_DefaultWorldResidentMemory(benchmark::State& state) {
    const double before = ResidentMegabytes();
    double held = 0;
    for (auto _ : state) {
        World world("bench", "", 24, 4, 24);
        Generate(world);
        held = ResidentMegabytes();
    }
    state.counters["process_rss_MB"] = held;
    state.counters["world_MB"] = held - before;
}
BENCHMARK(BM_DefaultWorldResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
