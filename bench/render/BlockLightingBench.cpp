#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "render/BlockLighting.h"
#include "terrain/SquareBlockTerrainGenerator.h"
#include "voxel/IChunkObject.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

// What the game's chunk object does when marked: raise a flag.
class FlagChunkObject : public IChunkObject {
public:
    void SetDirty() override { dirty = true; }
    void RebuildMesh(Chunk&) override {}
    void SetChunk(Chunk*) override {}

    bool dirty = false;
};

// The default world (24 x 4 x 24 chunks) from the hills-and-caves generator, without trees,
// every chunk with a chunk object.
class GeneratedWorld {
public:
    GeneratedWorld() {
        auto& generator =
            _engine.CreateObject("generator").AddComponent<SquareBlockTerrainGenerator>();
        generator.SetSeed("Tarrowind");
        generator.SetDirtHeight(12);
        generator.SetCreateProps(false);
        Platform::TaskHandle task = generator.StartTask(generator.CreateWorldFromSeed(_world));
        while (task.IsRunning()) {
            _engine.RunFrame(1.0f / 60);
        }
        for (Chunk& chunk : _world.Chunks()) {
            _objects.push_back(std::make_unique<FlagChunkObject>());
            chunk.SetChunkObject(_objects.back().get());
        }
    }

    World& Get() { return _world; }

    // The topmost covering block of the column: where the player digs or builds.
    Vector3i Surface(int x, int z) {
        int y = _world.WorldVisibleSizeY() - 1;
        while (y > 0 && !_world(x, y, z).IsSolid()) {
            --y;
        }
        return {x, y, z};
    }

private:
    Platform::Engine _engine;
    std::vector<std::unique_ptr<FlagChunkObject>> _objects;
    World _world{"default", "", 24, 4, 24};
};

GeneratedWorld& DefaultWorld() {
    static GeneratedWorld generated;
    return generated;
}

// The light update after one block changed, again and again at the same surface block.
void BM_LightUpdateAtSurfaceBlock(benchmark::State& state) {
    GeneratedWorld& generated = DefaultWorld();
    const Vector3i surface = generated.Surface(96, 96);
    for (auto _ : state) {
        BlockLighting::UpdateHeightMap(generated.Get(), surface, BlockLighting::LightSpread());
        BlockLighting::LightningFloodArea(generated.Get(), surface, BlockLighting::LightSpread());
    }
    BlockLighting::ClearLightBlocks();
}
BENCHMARK(BM_LightUpdateAtSurfaceBlock)->Unit(benchmark::kMicrosecond);

// Digs the surface block out and puts it back, one light update after each change.
void BM_LightUpdateAfterDigOrPlace(benchmark::State& state) {
    GeneratedWorld& generated = DefaultWorld();
    World& world = generated.Get();
    const Vector3i surface = generated.Surface(60, 130);
    const BlockType original = world(surface).Type();
    bool dug = false;
    for (auto _ : state) {
        dug = !dug;
        world.Set(surface, Block(dug ? BlockType::Air : original, surface.x, surface.y, surface.z));
        BlockLighting::UpdateHeightMap(world, surface, BlockLighting::LightSpread());
        BlockLighting::LightningFloodArea(world, surface, BlockLighting::LightSpread());
    }
    world.Set(surface, Block(original, surface.x, surface.y, surface.z));
    BlockLighting::UpdateHeightMap(world, surface, BlockLighting::LightSpread());
    BlockLighting::LightningFloodArea(world, surface, BlockLighting::LightSpread());
    BlockLighting::ClearLightBlocks();
}
BENCHMARK(BM_LightUpdateAfterDigOrPlace)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace VoxelEngine
