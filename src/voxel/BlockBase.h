#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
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
    // point; null without a template, a world transform or a free instance. `light` (0 for
    // none) is for tinting the effect, which effects cannot show yet.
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
};

}  // namespace VoxelEngine
