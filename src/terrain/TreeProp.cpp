/*
 * Thins tree candidates at random as they are offered, then draws a tree at each kept position in
 * the order they arrived. The trunk goes first because the crown is centred on its topmost block,
 * and foliage leaves wood in place. Both change blocks through one helper that also refreshes the
 * chunks around the block.
 */
#include "terrain/TreeProp.h"

#include <cstdlib>

#include "platform/core/Random.h"
#include "voxel/World.h"

namespace VoxelEngine {

namespace {

constexpr int CandidateOdds = 30;
constexpr int ShortestTrunk = 8;  // counts the grass cell: 7 blocks of wood
constexpr int TallestTrunk = 11;
constexpr int CrownRadius = 2;

bool InsideWorld(const World& world, int x, int y, int z) {
    return x >= 0 && y >= 0 && z >= 0 && x < world.WorldVisibleSizeX() &&
           y < world.WorldVisibleSizeY() && z < world.WorldVisibleSizeZ();
}

}  // namespace

void TreeProp::TryAdd(int wx, int wy, int wz) {
    if (Platform::Random::Int(0, CandidateOdds - 1) == 1) {
        _position.push_back({wx, wy, wz});
    }
}

void TreeProp::Draw(World& world) {
    for (const Vector3i& ground : _position) {
        DrawTree(world, ground);
    }
}

void TreeProp::DrawTree(World& world, const Vector3i& ground) {
    const int trunk = Platform::Random::Int(ShortestTrunk, TallestTrunk);
    DrawTrunk(world, ground, trunk);
    const BlockType foliage = ChooseFoliage();
    // With grass at y = 20 and trunk = 8, wood fills y = 21 to 27, so the crown is centred on 27
    // and spans 25 to 29.
    DrawCrown(world, {ground.x, ground.y + trunk - 1, ground.z}, foliage);
    world.RefreshChunkMesh(&world(ground.x, ground.y + 1, ground.z), nullptr);
}

// Replaces whatever is in the way, including foliage of a tree drawn earlier.
void TreeProp::DrawTrunk(World& world, const Vector3i& ground, int trunk) {
    for (int n = 1; n < trunk; ++n) {
        if (InsideWorld(world, ground.x, ground.y + n, ground.z)) {
            SetType(world, world(ground.x, ground.y + n, ground.z), BlockType::Wood);
        }
    }
}

// One draw against rising limits: 95% Foliage, 3% BlueFoliage, 1% RedFoliage, 1%
// LightGreenFoliage.
BlockType TreeProp::ChooseFoliage() {
    const float r = Platform::Random::Float01();
    if (r < 0.95f) {
        return BlockType::Foliage;
    }
    if (r < 0.98f) {
        return BlockType::BlueFoliage;
    }
    return r < 0.99f ? BlockType::RedFoliage : BlockType::LightGreenFoliage;
}

void TreeProp::DrawCrown(World& world, const Vector3i& top, BlockType foliage) {
    for (int dx = -CrownRadius; dx <= CrownRadius; ++dx) {
        for (int dy = -CrownRadius; dy <= CrownRadius; ++dy) {
            for (int dz = -CrownRadius; dz <= CrownRadius; ++dz) {
                const int ax = std::abs(dx), ay = std::abs(dy), az = std::abs(dz);
                const bool inner = ax <= 1 && ay <= 1 && az <= 1;
                // The inner test must come first, since the centre would give index -2. Outside
                // the inner cube some offset is 2, so the index stays within 0 to 4: offsets (2,
                // 1, 0) give 1, a chance of 0.383.
                if (inner || Platform::Random::Float01() < distanceDistribution[ax + ay + az - 2]) {
                    TrySetFoliage(world, world(top.x + dx, top.y + dy, top.z + dz), foliage);
                }
            }
        }
    }
    Block& centre = world(top);
    if (centre.Type() == BlockType::Air) {
        SetType(world, centre, foliage);
    }
}

void TreeProp::TrySetFoliage(World& world, Block& block, BlockType foliage) {
    if (block.Type() == BlockType::Air || block.Type() == BlockType::Height) {
        SetType(world, block, foliage);
    }
}

// A crown reaches into chunks above and beside the trunk's: each one it changes is rebuilt.
void TreeProp::SetType(World& world, Block& block, BlockType type) {
    block.SetType(type);
    world.RefreshNeighborChunksIfNeeded(block.Position());
}

}  // namespace VoxelEngine
