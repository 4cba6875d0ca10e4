// The liquid operations of BlockBase.

#include <algorithm>
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "render/BlockLighting.h"
#include "voxel/Block.h"
#include "voxel/BlockBase.h"
#include "voxel/Chunk.h"
#include "voxel/IChunkObject.h"
#include "voxel/TaskQueueManager.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

constexpr float FallSeconds = 0.25f;
constexpr float SpreadSeconds = 0.5f;
// Light 50 gives the evaporation effect the least brightness.
constexpr std::uint8_t EvaporationLight = 50;

struct Side {
    int dx;
    int dz;
};
// The order water spreads in.
constexpr std::array<Side, 4> SpreadSides{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
// The order a fall marks watery neighbours dirty in.
constexpr std::array<Side, 4> FallSides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// Without a running engine the clock stands at 0, so ages come out as 0 and hard stone made from
// lava does not expire.
float GameTimeNow() {
    return Platform::Engine::HasCurrent() ? Platform::Engine::Current().Time().time : 0.0f;
}

// Block::SetType marks no chunk dirty, so the type changes in this file are paired with this call.
// Sentinels have no chunk and are skipped.
void DirtyChunk(Block& block) {
    if (Chunk* chunk = block.GetChunk()) {
        chunk->SetDirty();
    }
}

// The chunk object of the block's chunk, which runs that block's own tasks.
Platform::Component* ChunkObjectOf(const Block& block) {
    // The cast gives null for a missing chunk object as well as for one that is not a Component;
    // callers then start no task.
    const Chunk* chunk = block.GetChunk();
    return chunk != nullptr ? dynamic_cast<Platform::Component*>(chunk->GetChunkObject()) : nullptr;
}

Block& Neighbour(World& world, const Block& block, int dx, int dy, int dz) {
    return world(block.Wx() + dx, block.Wy() + dy, block.Wz() + dz);
}

// Air, Height and WorldBound: water may spread into it.
bool IsEmpty(BlockType type) {
    return type == BlockType::Air || type == BlockType::Height || type == BlockType::WorldBound;
}

}  // namespace

// A coroutine: `block` is held by reference across the waits, which works because blocks never
// move. On flat ground a source with 3 steps hands 2 to its sides, those hand on 1, and those hand
// on 0, so water ends three cells from the source.
Platform::Task BlockBase::FloodBlock(Block& block, int steps, bool /*applyGravity*/) {
    Chunk* chunk = block.GetChunk();
    if (chunk == nullptr) {
        co_return;
    }
    World& world = chunk->WorldRef();
    Block& below = Neighbour(world, block, 0, -1, 0);
    if (!below.IsSolid()) {
        co_await Platform::WaitSeconds(FallSeconds);
        FallInto(block, below, steps);
        co_return;
    }
    // Tested after the fall, so water with no steps left still drops; falling costs no step.
    if (steps <= 0) {
        co_return;
    }
    --steps;
    co_await Platform::WaitSeconds(SpreadSeconds);
    for (const Side& side : SpreadSides) {
        if (HorizontalFloodBlock(block, side.dx, side.dz, steps)) {
            co_await Platform::WaitSeconds(SpreadSeconds);
        }
    }
}

void BlockBase::FallInto(Block& block, Block& below, int steps) {
    // The source is emptied first: a fall moves the water and does not copy it.
    block.SetType(BlockType::Air);
    DirtyChunk(block);
    // Water below absorbs it; outside the world it is gone.
    if (below.Type() == BlockType::Water || below.GetChunk() == nullptr) {
        return;
    }
    // The block has a chunk here: FloodBlock returned early otherwise.
    World& world = block.GetChunk()->WorldRef();
    // Water beside the emptied cell may lie across a chunk border, where marking the block's own
    // chunk does not reach.
    for (const Side& side : FallSides) {
        DirtyChunkIfWater(Neighbour(world, block, side.dx, 0, side.dz));
    }
    // The water evaporated on landing. EvaporateWater has already marked the chunk dirty, so
    // nothing is left to do.
    if (!SetBlockToWater(below)) {
        return;
    }
    DirtyChunk(below);
    if (Platform::Component* chunkObject = ChunkObjectOf(below)) {
        chunkObject->StartTask(FloodBlock(below, steps));
    }
}

// `steps` is what the new water receives; the caller has already taken off the step spent. The
// side cell stays as it is when the water goes down into the cell under it.
bool BlockBase::HorizontalFloodBlock(Block& block, int offSetX, int offSetZ, int steps) {
    Chunk* chunk = block.GetChunk();
    if (chunk == nullptr) {
        return false;
    }
    World& world = chunk->WorldRef();
    Block& side = Neighbour(world, block, offSetX, 0, offSetZ);
    // WorldBound counts as empty and passes this test. The chunk test on the cell under it is what
    // stops water at the world's edge, and also keeps water in the lowest layer from spreading
    // sideways.
    if (!IsEmpty(side.Type())) {
        return false;
    }
    Block& under = Neighbour(world, block, offSetX, -1, offSetZ);
    if (under.GetChunk() == nullptr) {
        return false;
    }
    if (!under.IsSolid()) {
        // Down the slope.
        SetBlockToWater(under);
        DirtyChunk(under);
        TaskQueueManager::RunOnWaterFlood(FloodBlock(under, steps));
        return true;
    }
    if (SetBlockToWater(side)) {
        DirtyChunk(side);
        TaskQueueManager::RunOnWaterFlood(FloodBlock(side, steps));
    }
    // Also true when the water evaporated at once: the side was open, so FloodBlock waits before
    // it tries the next one.
    return true;
}

bool BlockBase::SetBlockToWater(Block& block) {
    // Sentinels never hold water.
    if (block.GetChunk() == nullptr) {
        return false;
    }
    block.SetType(BlockType::Water);
    BlockLighting::UpdateHeightColumn(block.GetChunk()->WorldRef(), block.Wx(), block.Wz());
    return !UpdateLavaToHardStoneIfNeeded(block);
}

// Called with `block` already holding water. Lava made into stone at 10 s evaporates a second
// water at 12.5 s, since 2.5 is below 3; at 13 s the entry is dropped and the water stays.
bool BlockBase::UpdateLavaToHardStoneIfNeeded(Block& block) {
    Chunk* chunk = block.GetChunk();
    if (chunk == nullptr) {
        return false;
    }
    Block& below = Neighbour(chunk->WorldRef(), block, 0, -1, 0);
    if (below.Type() == BlockType::Lava) {
        below.SetType(BlockType::HardStone);
        EvaporateWater(block);
        DirtyChunk(below);
        // Keyed by the block's address, which stays the same for the world's lifetime;
        // ForgetBlocksThatWasLava must clear the map before those addresses go out of use.
        _blocksThatWasLava.try_emplace(&below, GameTimeNow());
        return true;
    }
    if (below.Type() != BlockType::HardStone) {
        return false;
    }
    const float now = GameTimeNow();
    // Expired entries are collected first and erased afterwards, because erasing the current entry
    // inside this loop would invalidate its iterator.
    for (const auto& [hardStone, since] : _blocksThatWasLava) {
        if (now - since >= HardStoneEvaporationSeconds) {
            _blocksToRemoveFromDict.push_back(hardStone);
        }
    }
    for (const Block* old : _blocksToRemoveFromDict) {
        _blocksThatWasLava.erase(old);
    }
    // The list is static and keeps its contents between calls, so it must be emptied here.
    _blocksToRemoveFromDict.clear();
    // With the expired entries gone, being in the map is enough to show that the stone is younger
    // than 3 s.
    if (!_blocksThatWasLava.contains(&below)) {
        return false;
    }
    EvaporateWater(block);
    return true;
}

void BlockBase::EvaporateWater(Block& block) {
    Platform::Transform* worldTransform =
        block.GetChunk() != nullptr ? block.GetChunk()->WorldRef().WorldTransform() : nullptr;
    // Must come before the change to Air: DestroyParticle() looks up the record of the block's
    // current type, and would otherwise return Air's effect instead of water's.
    SpawnBlockParticle(block, EvaporationLight, block.DestroyParticle(), worldTransform, 0);
    block.SetType(BlockType::Air);
    DirtyChunk(block);
}

void BlockBase::DirtyChunkIfWater(Block& block) {
    if (block.Type() == BlockType::Water) {
        DirtyChunk(block);
    }
}

// The order of the array decides which water flows when several neighbours hold some: water above
// wins over water at the sides.
Block* BlockBase::IsThereWaterBlockNeighbor(Block& block) {
    Chunk* chunk = block.GetChunk();
    if (chunk == nullptr) {
        return nullptr;
    }
    World& world = chunk->WorldRef();
    Block* neighbours[] = {&Neighbour(world, block, 0, 1, 0), &Neighbour(world, block, -1, 0, 0),
                           &Neighbour(world, block, 1, 0, 0), &Neighbour(world, block, 0, 0, -1),
                           &Neighbour(world, block, 0, 0, 1)};
    const auto water = std::ranges::find_if(
        neighbours, [](const Block* neighbour) { return neighbour->Type() == BlockType::Water; });
    return water != std::end(neighbours) ? *water : nullptr;
}

void BlockBase::UpdateWaterNeighbor(Block& block) {
    if (Platform::Component* chunkObject = ChunkObjectOf(block)) {
        chunkObject->StartTask(UpdateWaterNeighborAsync(block));
    }
}

Platform::Task BlockBase::UpdateWaterNeighborAsync(Block& block) {
    // The search runs after the wait, so it sees the cells as the frame left them. When a model
    // with several fill cells is removed, the tasks look around once the whole fill is empty.
    co_await Platform::WaitEndOfFrame();
    if (Block* water = IsThereWaterBlockNeighbor(block)) {
        // The water found starts again with the full budget of 3, whatever it had left before.
        TaskQueueManager::RunOnWaterFlood(FloodBlock(*water, MaxWaterSteps));
    }
}

void BlockBase::ForgetBlocksThatWasLava() {
    _blocksThatWasLava.clear();
}

}  // namespace VoxelEngine
