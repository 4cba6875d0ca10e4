#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Task.h"
#include "voxel/BlockType.h"
#include "voxel/Bounds.h"
#include "voxel/Vector3i.h"

namespace Platform {
class FieldVisitor;
class ParticleEffect;
class Template;
class Transform;
}  // namespace Platform

namespace VoxelEngine {

class Block;
class IBlockModel;

// The data of one block type that varies by world: atlas tiles, particle effects, the model and
// its footprint. Belongs to the world's block list; the catalogue only refers to it.
class BlockBase : public Platform::Asset {
public:
    // The spread budget of every new water source.
    static constexpr int MaxWaterSteps = 3;

    explicit BlockBase(std::string name) : Asset(std::move(name)) {}

    // Atlas coordinates of a tile's corner, in atlas units (0..1).
    const glm::vec2& TextureBottomUV() const { return _textureBottomUV; }
    const glm::vec2& TextureTopUV() const { return _textureTopUV; }
    const glm::vec2& TextureSideUV() const { return _textureSideUV; }
    const glm::vec2& TextureUV() const { return _textureUV; }
    // Either may be null.
    const std::shared_ptr<Platform::Template>& CreateParticle() const { return _createParticle; }
    const std::shared_ptr<Platform::Template>& DestroyParticle() const { return _destroyParticle; }
    // The destroy effect's texture-sheet frame, in 32nds of the sheet.
    float DestroyParticleFrame() const { return _destroyParticleFrame; }
    // Null for cube blocks.
    const std::shared_ptr<Platform::Template>& Model() const { return _model; }
    // Offsets of the other cells the model occupies, relative to the block.
    const std::vector<Vector3i>& ModelFill() const { return _modelFill; }
    // Offsets of alternative anchor cells, tried in order when the model does not fit.
    const std::vector<Vector3i>& ModelPlacements() const { return _modelPlacements; }
    // No block may be placed against a block of this type.
    bool CannotAttachBlocks() const { return _cannotAttachBlocks; }

    // Computed when the catalogue is built.
    const VoxelEngine::Bounds& Bounds() const { return _bounds; }
    void SetBounds(const VoxelEngine::Bounds& bounds) { _bounds = bounds; }
    // Centre (0.5, 0.5, 0.5) and size 1 without fill; otherwise the box over the fill offsets,
    // its centre not shifted by half a block.
    VoxelEngine::Bounds CalculateBounds() const;

    // Places `type` in the block's cell, which holds this record's type. Refused in the top
    // layer of the chunk grid, without a chunk, and unless the cell holds water, empty space or
    // a half brick (which merges with a new half). Plays this record's create effect, marks the
    // chunk dirty and lets new water react with lava or flow.
    bool Create(Block& block, BlockType type, Platform::Transform* worldTransform) const;
    // Empties the cell. Refused for Air, Height and WorldBound; indestructible types are for the
    // caller to test. Plays this record's destroy effect and lets neighbouring water flow in.
    bool Destroy(Block& block, Platform::Transform* worldTransform, std::uint8_t light) const;
    // Plays a pooled instance of the effect at the block, or at its model's particle spawn
    // point; null without a template, a world transform or a free instance. A `light` other
    // than 0 gives the effect the world's particle material, tinted max(light / 300, 0.5).
    static Platform::ParticleEffect* SpawnBlockParticle(
        Block& block, std::uint8_t light, const std::shared_ptr<Platform::Template>& particleSystem,
        Platform::Transform* worldTransform, float yOffset);
    // A pooled instance of the model at the block's centre, set up for the block; null without
    // a model, a pool, a free instance or a model component on it.
    IBlockModel* Spawn3DModel(Block& block) const;
    // Gives the instance back to its pool.
    static void Destroy3DModel(IBlockModel& modelInstance);

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    glm::vec2 _textureBottomUV{0.0f};
    glm::vec2 _textureTopUV{0.0f};
    glm::vec2 _textureSideUV{0.0f};
    glm::vec2 _textureUV{0.0f};
    std::shared_ptr<Platform::Template> _createParticle;
    std::shared_ptr<Platform::Template> _destroyParticle;
    float _destroyParticleFrame = 0;
    std::shared_ptr<Platform::Template> _model;
    std::vector<Vector3i> _modelFill;
    std::vector<Vector3i> _modelPlacements;
    bool _cannotAttachBlocks = false;
    VoxelEngine::Bounds _bounds;

    // --- Liquids -------------------------------------------------------------------------------
    // Water that moves, driven by small tasks timed by game time. Most run through the water
    // queue of TaskQueueManager::Instance() (without a manager they are not started); falls run
    // on the chunk object of the cell fallen into. Static: no record plays a part. Defined in
    // BlockBaseLiquids.cpp. Main thread only.
public:
    // Moves or spreads the water in `block`. Over Water, empty space or the world's edge it
    // falls after 0.25 s: the cell empties and the cell below becomes water with the same steps
    // (water below absorbs it, the world's edge swallows it). On ground it spends one step and
    // tries the sides x - 1, x + 1, z - 1, z + 1, waiting 0.5 s before the first and after each
    // that took water. `applyGravity` is not used.
    static Platform::Task FloodBlock(Block& block, int steps, bool applyGravity = true);
    // Spreads the water one cell sideways into empty space, or down into the cell under it when
    // that is open, and starts the new water's task. False when the side is taken or outside.
    static bool HorizontalFloodBlock(Block& block, int offSetX, int offSetZ, int steps);
    // Makes the block water and updates its column's sky light; false when the water evaporated
    // at once on lava, or the block belongs to no chunk.
    static bool SetBlockToWater(Block& block);
    // Under the water block, lava turns to hard stone, and water on hard stone made from lava
    // less than 3 s ago evaporates. True when the water evaporated.
    static bool UpdateLavaToHardStoneIfNeeded(Block& block);
    static void DirtyChunkIfWater(Block& block);
    // The first Water among the neighbours above, at x - 1, x + 1, z - 1, z + 1 (never below);
    // null without one or without a chunk.
    static Block* IsThereWaterBlockNeighbor(Block& block);
    // Starts UpdateWaterNeighborAsync on the chunk object of the block's chunk; nothing without
    // one.
    static void UpdateWaterNeighbor(Block& block);
    // At the end of the frame, starts the task of the water next to the emptied block.
    static Platform::Task UpdateWaterNeighborAsync(Block& block);
    // Forgets which hard stone was lava; the end of a world session calls it.
    static void ForgetBlocksThatWasLava();

private:
    // How long hard stone made from lava still evaporates water.
    static constexpr float HardStoneEvaporationSeconds = 3;

    static void EvaporateWater(Block& block);
    static void FallInto(Block& block, Block& below, int steps);

    // Hard stone made from lava, with the game time it happened.
    static inline std::unordered_map<const Block*, float> _blocksThatWasLava;
    static inline std::vector<const Block*> _blocksToRemoveFromDict;
};

}  // namespace VoxelEngine
