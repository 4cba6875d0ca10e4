/*
 * Ties a pooled model object to the block it stands for. Setup copies the block's place and type
 * and goes on to SetLightFactor, which gathers the model's materials, takes the brightest light
 * found around the type's footprint and writes it to each of them. SetLightFactor can also run
 * alone, as it reads all it needs from the block it is given. OnEnable hands over to the virtual
 * Reset, so a subclass restores its fresh look there.
 */
#include "render/Custom3DModel.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "voxel/Block.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockTypes.h"
#include "voxel/Bounds.h"
#include "voxel/Chunk.h"
#include "voxel/World.h"

namespace VoxelEngine {

namespace {

constexpr std::string_view CloneSuffix = "(Clone)";

// The footprint of a single cell, for a type the catalogue has no record of.
const Bounds SingleCell = Bounds::FromCenterAndSize({0.5f, 0.5f, 0.5f}, {1, 1, 1});

const Bounds& FootprintOf(BlockType type) {
    // Without a catalogue or without a record the single cell stands in, so callers need no null
    // test.
    const BlockTypes* catalogue = BlockTypes::Instance();
    const BlockBase* record = catalogue != nullptr ? catalogue->GetBlockType(type) : nullptr;
    return record != nullptr ? record->Bounds() : SingleCell;
}

std::string WithoutCloneSuffix(std::string name) {
    // Each search starts again from the front, since an erase can join the text on its two sides
    // into another suffix.
    for (auto at = name.find(CloneSuffix); at != std::string::npos; at = name.find(CloneSuffix)) {
        name.erase(at, CloneSuffix.size());
    }
    return name;
}

// Truncated toward zero.
int Truncate(float value) {
    return static_cast<int>(value);
}

}  // namespace

void Custom3DModel::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_model", _model);
    visitor.Field("_particleSpawnPoint", _particleSpawnPoint);
    visitor.Field("_tag", _tag);
}

void Custom3DModel::OnEnable() {
    Reset();
}

void Custom3DModel::OnStart() {
    Object().SetName(WithoutCloneSuffix(Object().Name()));
    Object().SetTag(_tag);
    if (Platform::Transform* model = _model.Get()) {
        model->Object().SetTag(_tag);
    }
}

void Custom3DModel::Setup(Block& block) {
    _x = static_cast<std::int16_t>(block.Wx());
    _y = static_cast<std::int16_t>(block.Wy());
    _z = static_cast<std::int16_t>(block.Wz());
    _type = block.Type();
    SetLightFactor(block);
}

void Custom3DModel::SetLightFactor(Block& block) {
    // Empty means not collected yet; once filled, the list spares later light changes the search
    // through the children.
    if (_materials.empty()) {
        CollectMaterials();
    }
    // SurroundingLight reaches the world through the chunk, so without one the materials keep
    // their last light.
    if (block.GetChunk() == nullptr) {
        return;
    }
    // Scales the byte to 0 .. 1: a light of 51 gives 0.2.
    const float light = SurroundingLight(block, FootprintOf(block.Type())) / 255.0f;
    for (const std::shared_ptr<Platform::Material>& material : _materials) {
        material->SetFloat(AmbientLightProperty, light);
    }
}

void Custom3DModel::CollectMaterials() {
    const Platform::Transform* model = _model.Get();
    if (model == nullptr) {
        return;
    }
    std::vector<Platform::MeshRenderer*> renderers;
    model->Object().GetComponentsInChildren(renderers, true);
    for (Platform::MeshRenderer* renderer : renderers) {
        _materials.push_back(renderer->GetMaterial());
    }
}

std::uint8_t Custom3DModel::SurroundingLight(Block& block, const Bounds& bounds) {
    World& world = block.GetChunk()->WorldRef();
    const glm::vec3 min = bounds.Min();
    const glm::vec3 max = bounds.Max();
    const int x = block.Wx();
    const int y = block.Wy();
    const int z = block.Wz();
    const std::array<std::uint8_t, 6> lights = {
        world(x, y + Truncate(max.y) + 1, z).Light(), world(x, y + Truncate(min.y) - 1, z).Light(),
        world(x + Truncate(max.x) + 1, y, z).Light(), world(x + Truncate(min.x) - 1, y, z).Light(),
        world(x, y, z + Truncate(max.z) + 1).Light(), world(x, y, z + Truncate(min.z) - 1).Light(),
    };
    // The maximum, not the average, so one lit side is enough to keep a model against dark walls
    // bright.
    return *std::max_element(lights.begin(), lights.end());
}

}  // namespace VoxelEngine
