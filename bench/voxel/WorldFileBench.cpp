#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/AppPaths.h"
#include "voxel/MemoryStreamBuffer.h"
#include "voxel/World.h"
#include "voxel/WorldFileFormat.h"
#include "voxel/WorldSaveFileController.h"

namespace {

using VoxelEngine::Block;
using VoxelEngine::BlockType;
using VoxelEngine::World;
using VoxelEngine::WorldSaveFileController;

// A temporary data folder holding a generated default world's save file, with the log muted.
class SaveFixture {
public:
    SaveFixture() : _previousPaths(Platform::AppPaths::Current()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarrowind-bench-XXXXXX");
        _folder = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
        Platform::AppPaths::SetCurrent(
            Platform::AppPaths(_folder / "data", _folder / "config", _folder / "cache"));
        _previousSink = Platform::Log::SetSink(nullptr);
        for (int x = 0; x < 192; ++x) {
            for (int z = 0; z < 192; ++z) {
                for (int y = 0; y < 32; ++y) {
                    const BlockType type = y < 12 ? BlockType::Stone : BlockType::Air;
                    world.Set(x, y, z, Block(type, x, y, z));
                }
            }
        }
        world.SaveSync(true, false);
    }
    ~SaveFixture() {
        Platform::Log::SetSink(std::move(_previousSink));
        Platform::AppPaths::SetCurrent(_previousPaths);
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    World world{"bench", "", 24, 4, 24};

private:
    std::filesystem::path _folder;
    Platform::AppPaths _previousPaths;
    Platform::Log::Sink _previousSink;
};

// The whole save: write, flush to storage, rename, flush the folder.
void BM_SaveSyncDefaultWorld(benchmark::State& state) {
    SaveFixture fixture;
    for (auto _ : state) {
        fixture.world.SaveSync(true, false);
    }
    state.SetBytesProcessed(state.iterations() * fixture.world.WorldInBytes().size());
}
BENCHMARK(BM_SaveSyncDefaultWorld)->Unit(benchmark::kMillisecond);

// The same steps without the two flushes: the cost of the write and the rename alone.
void BM_SaveDefaultWorldWithoutFlush(benchmark::State& state) {
    SaveFixture fixture;
    const World& world = fixture.world;
    const auto temporary = WorldSaveFileController::FullTempFilePath(world.Id(), false);
    const auto target = WorldSaveFileController::FullFilePath(world.Id(), false, true);
    for (auto _ : state) {
        WorldSaveFileController::WriteWorldFile(
            temporary,
            {world.WorldVisibleSizeX(), world.WorldVisibleSizeY(), world.WorldVisibleSizeZ()},
            world.WorldInBytes(), false);
        WorldSaveFileController::ReplaceFile(temporary, target, false);
    }
    state.SetBytesProcessed(state.iterations() * world.WorldInBytes().size());
}
BENCHMARK(BM_SaveDefaultWorldWithoutFlush)->Unit(benchmark::kMillisecond);

// The write alone, into a new file, as the save does it (the rename above replaces the old
// file in one step; on ext4 that also starts the write-back of an unflushed new file).
void BM_WriteDefaultWorldFileWithoutFlush(benchmark::State& state) {
    SaveFixture fixture;
    const World& world = fixture.world;
    const auto temporary = WorldSaveFileController::FullTempFilePath(world.Id(), false);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(temporary);
        state.ResumeTiming();
        WorldSaveFileController::WriteWorldFile(
            temporary,
            {world.WorldVisibleSizeX(), world.WorldVisibleSizeY(), world.WorldVisibleSizeZ()},
            world.WorldInBytes(), false);
    }
    state.SetBytesProcessed(state.iterations() * world.WorldInBytes().size());
}
BENCHMARK(BM_WriteDefaultWorldFileWithoutFlush)->Unit(benchmark::kMillisecond);

// Reading the save file back, from the page cache.
void BM_LoadDefaultWorld(benchmark::State& state) {
    SaveFixture fixture;
    World world("bench", "", 24, 4, 24);
    const auto folder = WorldSaveFileController::DirectoryPath(false);
    const std::string name = WorldSaveFileController::FileName("bench", true);
    for (auto _ : state) {
        world.Load(folder, name);
    }
    state.SetBytesProcessed(state.iterations() * world.WorldInBytes().size());
}
BENCHMARK(BM_LoadDefaultWorld)->Unit(benchmark::kMillisecond);

// The reader alone, from bytes in memory (as a packed world is loaded).
void BM_LoadDefaultWorldFromMemory(benchmark::State& state) {
    SaveFixture fixture;
    const auto header = VoxelEngine::WorldFileFormat::EncodeHeader({192, 32, 192});
    std::vector<std::uint8_t> file(header.begin(), header.end());
    file.insert(file.end(), fixture.world.WorldInBytes().begin(),
                fixture.world.WorldInBytes().end());
    World world("bench", "", 24, 4, 24);
    for (auto _ : state) {
        VoxelEngine::MemoryStreamBuffer buffer(file);
        std::istream stream(&buffer);
        world.LoadFromStream(stream);
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_LoadDefaultWorldFromMemory)->Unit(benchmark::kMillisecond);

}  // namespace
