#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "render/ChunkRenderer.h"
#include "render/DefaultBenchWorld.h"
#include "voxel/World.h"

namespace {

using namespace Platform;

// The default world with every chunk's collision mesh built once, and a mesh collider for each
// chunk on an object at the chunk's place, as the world scene has them.
class WorldColliders {
public:
    WorldColliders() {
        VoxelEngine::World& world = _world.Get();
        for (VoxelEngine::Chunk& chunk : world.Chunks()) {
            auto collision = std::make_shared<Mesh>();
            Mesh render;
            VoxelEngine::ChunkRenderer::Render(chunk, render, *collision);
            SceneObject& object = _world.GetEngine().CreateObject("Chunk");
            object.GetTransform().SetPosition(glm::vec3(chunk.Wx(), chunk.Wy(), chunk.Wz()));
            auto& collider = object.AddComponent<MeshCollider>();
            collider.SetMesh(collision);
            _colliders.push_back(&collider);
            _triangles.push_back(Triangles(*collision));
        }
        VoxelEngine::ChunkRenderer::Free();
        _world.GetEngine().RunFrame(1.0f / 60);  // the first physics step, as in play
    }

    bool HasCatalogue() const { return _world.HasCatalogue(); }
    VoxelEngine::World& World() { return _world.Get(); }
    PhysicsWorld& Physics() { return PhysicsWorld::Of(_world.GetEngine()); }
    Platform::Engine& Engine() { return _world.GetEngine(); }
    const std::vector<MeshCollider*>& Colliders() const { return _colliders; }
    std::size_t TriangleCount() const {
        std::size_t total = 0;
        for (std::size_t count : _triangles) {
            total += count;
        }
        return total;
    }
    // Index of the chunk with the most triangles, or of the median of the chunks with any.
    std::size_t Chunk(bool busiest) const {
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < _triangles.size(); ++i) {
            if (_triangles[i] > 0) {
                order.push_back(i);
            }
        }
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return _triangles[a] < _triangles[b]; });
        return busiest ? order.back() : order[order.size() / 2];
    }
    std::size_t TrianglesOf(std::size_t chunk) const { return _triangles[chunk]; }

private:
    static std::size_t Triangles(const Mesh& mesh) {
        std::size_t count = 0;
        for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
            count += 2 * mesh.Quads(subMesh).size();
        }
        return count;
    }

    VoxelEngine::DefaultBenchWorld _world;
    std::vector<MeshCollider*> _colliders;
    std::vector<std::size_t> _triangles;
};

// Every chunk collider of the world built and put into the physics world.
void BM_BuildWorldColliders(benchmark::State& state) {
    WorldColliders world;
    if (!world.HasCatalogue()) {
        state.SkipWithError("the default block list did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (MeshCollider* collider : world.Colliders()) {
            collider->SetEnabled(false);
        }
        state.ResumeTiming();
        for (MeshCollider* collider : world.Colliders()) {
            collider->SetEnabled(true);
        }
    }
    state.counters["chunks"] = static_cast<double>(world.Colliders().size());
    state.counters["triangles"] = static_cast<double>(world.TriangleCount());
}
BENCHMARK(BM_BuildWorldColliders)->Unit(benchmark::kMillisecond);

// One chunk's collider built again from its mesh, as after a block edit: the chunk with the most
// triangles (0) and the median chunk (1).
void BM_RebuildChunkCollider(benchmark::State& state) {
    WorldColliders world;
    if (!world.HasCatalogue()) {
        state.SkipWithError("the default block list did not load");
        return;
    }
    const std::size_t chunk = world.Chunk(state.range(0) == 0);
    MeshCollider& collider = *world.Colliders()[chunk];
    for (auto _ : state) {
        collider.Rebuild();
    }
    state.counters["triangles"] = static_cast<double>(world.TrianglesOf(chunk));
}
BENCHMARK(BM_RebuildChunkCollider)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Rays of 6 units on the layers block targeting uses, from eye height above the surface in
// directions that mostly look down, over the whole world.
void BM_Raycast6Units(benchmark::State& state) {
    WorldColliders world;
    if (!world.HasCatalogue()) {
        state.SkipWithError("the default block list did not load");
        return;
    }
    struct Ray {
        glm::vec3 origin;
        glm::vec3 direction;
    };
    std::vector<Ray> rays;
    std::mt19937 random(5);
    VoxelEngine::World& blocks = world.World();
    std::uniform_int_distribution<int> column(0, blocks.WorldVisibleSizeX() - 1);
    std::uniform_real_distribution<float> within(0.0f, 1.0f);
    std::normal_distribution<float> component(0.0f, 1.0f);
    while (rays.size() < 4096) {
        const int x = column(random);
        const int z = column(random);
        int top = blocks.WorldVisibleSizeY() - 1;
        while (top > 0 && blocks(x, top, z).Type() == VoxelEngine::BlockType::Air) {
            --top;
        }
        glm::vec3 direction(component(random), -std::abs(component(random)), component(random));
        rays.push_back(
            {{x + within(random), top + 2.6f, z + within(random)}, glm::normalize(direction)});
    }
    const PhysicsWorld& physics = world.Physics();
    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        const Ray& ray = rays[next];
        next = (next + 1) % rays.size();
        const auto hit = physics.Raycast(ray.origin, ray.direction, 6, 257);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] =
        static_cast<double>(hits) /
        static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_Raycast6Units);

// One frame's move of a character walking over the world's surface in a slowly turning
// direction: the mover's sweeps and overlap recovery against the chunk colliders.
void BM_CharacterMove(benchmark::State& state) {
    WorldColliders world;
    if (!world.HasCatalogue()) {
        state.SkipWithError("the default block list did not load");
        return;
    }
    VoxelEngine::World& blocks = world.World();
    const int x = blocks.WorldVisibleSizeX() / 2;
    const int z = blocks.WorldVisibleSizeZ() / 2;
    int top = blocks.WorldVisibleSizeY() - 1;
    while (top > 0 && blocks(x, top, z).Type() == VoxelEngine::BlockType::Air) {
        --top;
    }
    SceneObject& player = world.Engine().CreateObject("Player");
    player.GetTransform().SetPosition({x + 0.5f, top + 2.0f, z + 0.5f});
    auto& mover = player.AddComponent<CharacterController>();
    float angle = 0;
    for (auto _ : state) {
        angle += 0.01f;
        benchmark::DoNotOptimize(
            mover.Move(glm::vec3(std::cos(angle) * 0.08f, -0.15f, std::sin(angle) * 0.08f)));
    }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

}  // namespace
