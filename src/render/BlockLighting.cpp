#include "render/BlockLighting.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "render/ColumnWalk.h"
#include "render/FloodRules.h"
#include "voxel/Block.h"
#include "voxel/BlockRules.h"
#include "voxel/Chunk.h"
#include "voxel/World.h"

namespace VoxelEngine {

namespace {

constexpr int SourceReach = 2;

bool LetsSkyLightThrough(BlockType type) {
    return BlockRules::IsTranslucent(type) || !BlockRules::IsSolid(type);
}

bool IsOpenAbove(BlockType type) {
    return type == BlockType::Air || type == BlockType::Height || type == BlockType::WorldBound;
}

// Lights the cube around a source: water and open cells.
bool TakesSourceLight(BlockType type) {
    return type == BlockType::Water || IsOpenAbove(type);
}

// The sentinels, and any block outside a chunk, keep their type and light.
void ChangeType(Block& block, BlockType type) {
    if (block.GetChunk() != nullptr) {
        block.SetType(type);
    }
}

// Block::SetLight does nothing for an unchanged light; the test here saves the call.
void Relight(Block& block, int light) {
    const int clamped = std::clamp(light, Block::MinLight, Block::MaxLight);
    if (block.GetChunk() != nullptr && block.Light() != clamped) {
        block.SetLight(clamped);
    }
}

void MarkDirty(Block& block) {
    if (Chunk* chunk = block.GetChunk()) {
        chunk->SetDirty();
    }
}

}  // namespace

void BlockLighting::UpdateHeightMap(World& world, const Vector3i& worldPos, int lightSpread) {
    _lightBlocks.clear();
    // Columns outside the world hold only the world-bound sentinel, which stays as it is.
    const int reach = lightSpread + 1;
    const int xLast = std::min(worldPos.x + reach, world.WorldVisibleSizeX() - 1);
    const int zLast = std::min(worldPos.z + reach, world.WorldVisibleSizeZ() - 1);
    for (int wx = std::max(worldPos.x - reach, 0); wx <= xLast; ++wx) {
        for (int wz = std::max(worldPos.z - reach, 0); wz <= zLast; ++wz) {
            const bool inner = std::abs(wx - worldPos.x) <= lightSpread &&
                               std::abs(wz - worldPos.z) <= lightSpread;
            SkyLightColumn(world, wx, wz, inner);
        }
    }
    for (Block* source : _lightBlocks) {
        SetBlockLight(world, *source);
    }
}

void BlockLighting::SkyLightColumn(World& world, int wx, int wz, bool inner) {
    bool covered = false;
    Block* above = &world(wx, world.WorldVisibleSizeY(), wz);
    ForEachBlockDown(world, wx, wz, [&](Block& block, int) {
        if (inner) {
            Relight(block, 0);
        }
        if (LetsSkyLightThrough(block.Type())) {
            if (!covered) {
                Relight(block, Block::MaxLight);
            }
            if (block.Type() == BlockType::Height) {
                ChangeType(block, BlockType::Air);
            }
        } else {
            MarkLightBlockIfNeeded(block);
            if (IsOpenAbove(above->Type())) {
                if (!covered) {
                    ChangeType(*above, BlockType::Height);
                    Relight(*above, Block::MaxLight);
                }
                covered = true;
                if (block.Type() == BlockType::Lava) {
                    Relight(block, Block::MaxLight);
                    Relight(*above, Block::MaxLight);
                }
            }
        }
        above = &block;
    });
}

void BlockLighting::LightningFloodArea(World& world, const Vector3i& worldPos, int lightSpread) {
    // Columns outside the world hold only the sentinel, which the flood does not enter.
    const int reach = lightSpread + 1;
    const int xFirst = std::max(worldPos.x - reach, 0);
    const int xLast = std::min(worldPos.x + reach, world.WorldVisibleSizeX() - 1);
    const int zFirst = std::max(worldPos.z - reach, 0);
    const int zLast = std::min(worldPos.z + reach, world.WorldVisibleSizeZ() - 1);
    if (xFirst > xLast || zFirst > zLast) {
        return;
    }
    // The targets around the columns, one column wider on every side; column i, k of the
    // scan is (xFirst - 1 + i, zFirst - 1 + k).
    _floodTargets.Scan(world, xFirst - 1, zFirst - 1, xLast - xFirst + 3, zLast - zFirst + 3);
    for (int wx = xFirst; wx <= xLast; ++wx) {
        for (int wz = zFirst; wz <= zLast; ++wz) {
            FloodColumn(world, wx, wz, wx - xFirst + 1, wz - zFirst + 1);
        }
    }
}

// First steps from the top down, skipping those with no target beside them: they change
// nothing, whatever the light of their own block.
void BlockLighting::FloodColumn(World& world, int wx, int wz, int i, int k) {
    for (int w = _floodTargets.Words() - 1; w >= 0; --w) {
        std::uint64_t steps = _floodTargets.WithTargetNeighbours(i, k, w);
        while (steps != 0) {
            const int bit = 63 - std::countl_zero(steps);
            steps &= ~(std::uint64_t{1} << bit);
            const int wy = w * 64 + bit;
            Block& block = world(wx, wy, wz);
            LightningFlood(world, wx, wy, wz, block.Light(), &block);
        }
    }
}

void BlockLighting::LightningFlood(World& world, int x, int y, int z, int light,
                                   Block* firstStepBlock) {
    if (firstStepBlock == nullptr) {
        FloodInto(world, x, y, z, light);
        return;
    }
    Block& block = *firstStepBlock;
    if (block.visited || !FloodRules::Passes(block)) {
        return;
    }
    // Below this nothing reaches FloodRules::MinLight: the light handed down is never more.
    if (light - FloodRules::Loss >= FloodRules::MinLight) {
        FloodNeighbours(world, x, y, z, light, FloodRules::HandedDown(block));
    }
    block.visited = false;
}

// The checks of a later step come first and inline, so the many steps that end at once cost
// no call; a step that would end below FloodRules::MinLight does not even look at its block.
inline void BlockLighting::FloodInto(World& world, int x, int y, int z, int light) {
    const int newLight = light - FloodRules::Loss;
    if (newLight < FloodRules::MinLight) {
        return;
    }
    // Nearly every step ends here; one branch on the three tests is cheaper than three.
    Block& block = world(x, y, z);
    const int down = FloodRules::HandedDown(block);
    const bool takes = !block.visited & FloodRules::Passes(block) & (newLight > down);
    if (takes) [[unlikely]] {
        TakeFloodLight(world, block, x, y, z, newLight, down);
    }
}

void BlockLighting::TakeFloodLight(World& world, Block& block, int x, int y, int z, int light,
                                   int down) {
    block.visited = true;
    Relight(block, light);
    FloodNeighbours(world, x, y, z, light, down);
    block.visited = false;
}

void BlockLighting::FloodNeighbours(World& world, int x, int y, int z, int light, int down) {
    FloodInto(world, x, y + 1, z, light);
    FloodInto(world, x, y - 1, z, down);
    FloodInto(world, x, y, z + 1, light);
    FloodInto(world, x, y, z - 1, light);
    FloodInto(world, x + 1, y, z, light);
    FloodInto(world, x - 1, y, z, light);
}

void BlockLighting::UpdateHeightColumn(World& world, int x, int z) {
    bool covered = false;
    Block* above = &world(x, world.WorldVisibleSizeY(), z);
    ForEachBlockDown(world, x, z, [&](Block& block, int) {
        if (!IsOpenAbove(block.Type())) {
            if (!covered && IsOpenAbove(above->Type())) {
                ChangeType(*above, BlockType::Height);
                Relight(*above, Block::MaxLight);
                covered = true;
            }
        } else {
            if (!covered) {
                Relight(block, Block::MaxLight);
            }
            if (block.Type() == BlockType::Height) {
                ChangeType(block, BlockType::Air);
            }
        }
        above = &block;
    });
}

void BlockLighting::SetBlockLight(World& world, Block& block) {
    if (!BlockRules::IsLight(block.Type())) {
        return;
    }
    Relight(block, Block::MaxLight);
    MarkDirty(block);
    for (int dx = -SourceReach; dx <= SourceReach; ++dx) {
        for (int dy = -SourceReach; dy <= SourceReach; ++dy) {
            for (int dz = -SourceReach; dz <= SourceReach; ++dz) {
                Block& near = world(block.Wx() + dx, block.Wy() + dy, block.Wz() + dz);
                if (TakesSourceLight(near.Type())) {
                    Relight(near, Block::MaxLight);
                    MarkDirty(near);
                }
            }
        }
    }
}

void BlockLighting::MarkLightBlockIfNeeded(Block& block) {
    if (BlockRules::IsLightBlock(block.Type())) {
        _lightBlocks.push_back(&block);
    }
}

void BlockLighting::ClearLightBlocks() {
    _lightBlocks.clear();
}

}  // namespace VoxelEngine
