/*
 * Places and removes blocks, together with their particles, liquid reactions and pooled models.
 * Create and Destroy change the block's type, spawn an effect through SpawnBlockParticle, mark the
 * chunk dirty and then let the installed liquids react. Effects and models come from the shared
 * DynamicObjectPool; without a pool the type change still happens and only the visuals are absent.
 * Spawn3DModel and Destroy3DModel are a pair, one taking a model from the pool and the other
 * returning it.
 */
#include "voxel/BlockBase.h"

#include <algorithm>

#include "common/DynamicObjectPool.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "voxel/Block.h"
#include "voxel/BlockRules.h"
#include "voxel/BlockTypes.h"
#include "voxel/Chunk.h"
#include "voxel/IBlockLiquids.h"
#include "voxel/IBlockModel.h"
#include "voxel/ModelTemplatePoints.h"
#include "voxel/Vector3iFields.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"

namespace VoxelEngine {
namespace {

using Utils::DynamicObjectPool;

glm::vec3 CellCenter(const Block& block) {
    return static_cast<glm::vec3>(block.Position()) + glm::vec3(0.5f);
}

// A live model's own spawn point wins. Otherwise the cell's centre is used, shifted by the spawn
// point of the template that belongs to the block's current type, so the result depends on when
// the type is changed.
glm::vec3 ParticlePosition(Block& block, const Platform::Transform& worldTransform, float yOffset) {
    if (const IBlockModel* model = block.ModelInstance()) {
        if (const Platform::Transform* point = model->ParticleSpawnPoint()) {
            return point->Position();
        }
    }
    // yOffset is added before the transform, so it counts in cells and follows the world's scale.
    const glm::vec3 center =
        worldTransform.TransformPoint(CellCenter(block) + glm::vec3(0, yOffset, 0));
    const std::shared_ptr<Platform::Template>& model = block.Model();
    return model != nullptr ? center + TemplateParticleSpawnPoint(*model) : center;
}

// The dimmest block particles still show at half brightness.
constexpr float LightPerBrightness = 300;
constexpr float MinParticleBrightness = 0.5f;
constexpr float DestroyFramesPerSheet = 32;

std::shared_ptr<Platform::Material> WorldParticleMaterial(Platform::Engine& engine) {
    const std::shared_ptr<const WorldData> world = BlockTypes::SelectedWorldData();
    // Null here makes TintParticles leave the effect as it was spawned.
    if (world == nullptr || world->ParticleMaterial().empty()) {
        return nullptr;
    }
    return engine.Assets().Find<Platform::Material>(world->ParticleMaterial());
}

// Lit particles draw with the world's particle material, darkened by the light; effects of
// model blocks keep their own material.
void TintParticles(Platform::SceneObject& instance, std::uint8_t light) {
    auto* renderer = instance.GetComponent<Platform::MeshRenderer>();
    const std::shared_ptr<Platform::Material> material =
        WorldParticleMaterial(instance.GetEngine());
    if (renderer == nullptr || material == nullptr) {
        return;
    }
    const std::span<const std::shared_ptr<Platform::Material>> drawn = renderer->DrawnMaterials();
    // An empty list or a null first material counts as no model, so such an effect gets the
    // world's material.
    const bool model = !drawn.empty() && drawn.front() != nullptr &&
                       drawn.front()->Name().find("3dModel") != std::string::npos;
    if (!model) {
        renderer->SetSharedMaterials({material});
    }
    // Light 255 gives 0.85; light 51 gives 0.17, which is raised to 0.5. Everything up to 150 ends
    // at 0.5.
    const float brightness = std::max(light / LightPerBrightness, MinParticleBrightness);
    material->SetColor("_Color", glm::vec4(brightness, brightness, brightness, 1.0f));
}

// New water either turns lava below into hard stone and is gone, or starts to flow.
void StartWater(Block& water) {
    IBlockLiquids* liquids = IBlockLiquids::Installed();
    if (liquids != nullptr && !liquids->UpdateLavaToHardStoneIfNeeded(water)) {
        liquids->FloodBlock(water, BlockBase::MaxWaterSteps);
    }
}

}  // namespace

Bounds BlockBase::CalculateBounds() const {
    if (_modelFill.empty()) {
        return VoxelEngine::Bounds::FromCenterAndSize(glm::vec3(0.5f), glm::vec3(1.0f));
    }
    // Starting from the first offset rather than zero keeps the origin out of the bounds unless
    // the fill lists it.
    Vector3i low = _modelFill.front();
    Vector3i high = low;
    for (const Vector3i& offset : _modelFill) {
        low = {std::min(low.x, offset.x), std::min(low.y, offset.y), std::min(low.z, offset.z)};
        high = {std::max(high.x, offset.x), std::max(high.y, offset.y), std::max(high.z, offset.z)};
    }
    // The added 1 counts the cells at both ends: offsets (0,0,0) and (0,1,0) give centre (0, 0.5,
    // 0) and size (1, 2, 1).
    const glm::vec3 center = (static_cast<glm::vec3>(low) + static_cast<glm::vec3>(high)) * 0.5f;
    return VoxelEngine::Bounds::FromCenterAndSize(
        center, static_cast<glm::vec3>(high - low) + glm::vec3(1.0f));
}

bool BlockBase::Create(Block& block, BlockType type, Platform::Transform* worldTransform) const {
    Chunk* chunk = block.GetChunk();
    // The topmost visible layer is refused too: were the visible height 64 blocks, 62 would be the
    // highest y accepted.
    if (block.Wy() >= World::VisibleY() * Chunk::Size - 1 || chunk == nullptr) {
        return false;
    }
    const BlockType current = block.Type();
    BlockType placed = type;
    // A cell that holds a top or bottom part merges with the new block instead of having to be
    // replaceable, so the type placed can differ from the one asked for.
    if (BlockRules::IsTopPart(current) || BlockRules::IsBottomPart(current)) {
        placed = BlockRules::GetMixedBlock(current, type);
    } else if (!BlockRules::IsReplaceable(current)) {
        return false;
    }
    block.SetType(placed);
    // Comes after SetType, so the position is worked out from the new type's model. Light 0 means
    // no tint.
    SpawnBlockParticle(block, 0, _createParticle, worldTransform, 0);
    // SetType writes the world bytes but marks no chunk dirty.
    chunk->SetDirty();
    if (placed == BlockType::Water) {
        StartWater(block);
    }
    return true;
}

bool BlockBase::Destroy(Block& block, Platform::Transform* worldTransform,
                        std::uint8_t light) const {
    const BlockType type = block.Type();
    if (type == BlockType::Air || type == BlockType::Height || type == BlockType::WorldBound) {
        return false;
    }
    // Must come before the change to Air, because the particle position depends on the model of
    // the type being removed.
    if (Platform::ParticleEffect* effect =
            SpawnBlockParticle(block, light, _destroyParticle, worldTransform, 0.5f)) {
        // The float divisor keeps the fraction: frame 8 of 32 starts at 0.25.
        effect->SetStartFrame(_destroyParticleFrame / DestroyFramesPerSheet);
    }
    if (Chunk* chunk = block.GetChunk()) {
        chunk->SetDirty();
    }
    block.SetType(BlockType::Air);
    // The cell is already Air at this point, so neighbouring water finds it empty.
    if (IBlockLiquids* liquids = IBlockLiquids::Installed()) {
        liquids->UpdateWaterNeighbor(block);
    }
    return true;
}

// Returns null when there is no template, world transform, pool or instance, and also when the
// spawned object has no ParticleEffect; in that last case the object stays placed in the scene.
Platform::ParticleEffect* BlockBase::SpawnBlockParticle(
    Block& block, std::uint8_t light, const std::shared_ptr<Platform::Template>& particleSystem,
    Platform::Transform* worldTransform, float yOffset) {
    DynamicObjectPool* pool = DynamicObjectPool::Instance();
    if (particleSystem == nullptr || worldTransform == nullptr || pool == nullptr) {
        return nullptr;
    }
    const glm::vec3 position = ParticlePosition(block, *worldTransform, yOffset);
    Platform::SceneObject* instance = pool->Create(particleSystem, position);
    if (instance == nullptr) {
        return nullptr;
    }
    if (light != 0) {
        TintParticles(*instance, light);
    }
    instance->GetTransform().SetLocalScale(worldTransform->LocalScale());
    instance->GetTransform().SetPosition(position);
    auto* effect = instance->GetComponent<Platform::ParticleEffect>();
    if (effect != nullptr) {
        // A pooled instance may have played before, so it has to begin anew.
        effect->Restart();
    }
    return effect;
}

// Sets the model up for the block but does not record it there; the caller gets the pointer, or
// null when nothing was spawned.
IBlockModel* BlockBase::Spawn3DModel(Block& block) const {
    DynamicObjectPool* pool = DynamicObjectPool::Instance();
    if (_model == nullptr || pool == nullptr) {
        return nullptr;
    }
    Platform::SceneObject* instance = pool->Create(_model, CellCenter(block));
    if (instance == nullptr) {
        return nullptr;
    }
    auto* model = instance->GetComponent<IBlockModel>();
    if (model == nullptr) {
        // An instance without a model component is of no use to the caller, who would get no
        // pointer to return it by.
        pool->ReturnObject(*instance);
        return nullptr;
    }
    model->Setup(block);
    return model;
}

void BlockBase::Destroy3DModel(IBlockModel& modelInstance) {
    DynamicObjectPool* pool = DynamicObjectPool::Instance();
    // The interface gives no access to the scene object, so the cast goes across to the component
    // side of the same object; a model that is no component is left alone.
    auto* component = dynamic_cast<Platform::Component*>(&modelInstance);
    if (pool != nullptr && component != nullptr) {
        pool->ReturnObject(component->Object());
    }
}

// The strings are the keys a visitor matches against its data, so they must stay as they are even
// if a member is renamed.
void BlockBase::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_textureBottomUV", _textureBottomUV);
    visitor.Field("_textureTopUV", _textureTopUV);
    visitor.Field("_textureSideUV", _textureSideUV);
    visitor.Field("_textureUV", _textureUV);
    visitor.Field("_createParticle", _createParticle);
    visitor.Field("_destroyParticle", _destroyParticle);
    visitor.Field("_destroyParticleFrame", _destroyParticleFrame);
    visitor.Field("_model", _model);
    VisitVector3iList(visitor, "_modelFill", _modelFill);
    VisitVector3iList(visitor, "_modelPlacements", _modelPlacements);
    visitor.Field("_cannotAttachBlocks", _cannotAttachBlocks);
}

}  // namespace VoxelEngine
