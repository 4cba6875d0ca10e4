/*
 * Places and removes one block at a time and shows a preview of the selected block on the tool.
 * Placing and removing change the block first and only on success play the clip and sound and
 * refresh the chunk mesh. The preview is driven by BlockChangedMessage: the block type is turned
 * into a state, the state picks the visible part, and the tile offsets move the shared atlas
 * texture to the faces of that type.
 */
#include "player/CharacterToolPickaxe.h"

#include <glm/vec4.hpp>

#include "common/MessageBroadcaster.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "player/CharacterSoundController.h"
#include "voxel/Block.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockTypes.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"

namespace VoxelGame::Character {

using Ziv::Broadcaster::BlockChangedMessage;
using Ziv::Broadcaster::MessageBroadcaster;
using State = CharacterToolPickaxe::CharacterToolPickaxeState;
using VoxelEngine::BlockTypes;

namespace {

constexpr const char* MainTexture = "_MainTex";
const glm::vec4 White{1.0f};
// Differs from White only in alpha, so switching between them leaves the tint alone.
const glm::vec4 Transparent{1.0f, 1.0f, 1.0f, 0.0f};

// Unset renderers are skipped, but a renderer that is set must have a material, since the result
// is dereferenced directly.
template <class F>
void ForEachMaterial(const std::vector<Platform::Handle<Platform::MeshRenderer>>& renderers,
                     F&& apply) {
    for (const auto& renderer : renderers) {
        if (renderer) {
            apply(*renderer->GetMaterial());
        }
    }
}

// Switches the whole scene object of one part on or off. Showing a single part therefore takes a
// call for each of the others too.
template <class T>
void ShowOnly(const Platform::Handle<T>& part, bool shown) {
    if (part) {
        part->Object().SetActive(shown);
    }
}

}  // namespace

void CharacterToolPickaxe::OnCreate() {
    // The base looks up the idle clip here; without this call the tool would not return to it.
    CharacterTool::OnCreate();
    TakeAtlasTexture();
    MessageBroadcaster::Instance().Subscribe<BlockChangedMessage>(*this);
}

void CharacterToolPickaxe::OnDestroy() {
    MessageBroadcaster::Instance().Unsubscribe<BlockChangedMessage>(*this);
}

void CharacterToolPickaxe::Setup(CharacterSoundController* soundController) {
    // Stores the controller that the placing and removing sounds are played through.
    CharacterTool::Setup(soundController);
    MessageBroadcaster::Instance().Subscribe<BlockChangedMessage>(*this);
}

void CharacterToolPickaxe::TakeAtlasTexture() const {
    const auto world = BlockTypes::SelectedWorldData();
    // With no world data, no material name or no such material, the preview keeps the textures it
    // already has.
    if (world == nullptr || world->OpaqueMaterial().empty()) {
        return;
    }
    const auto opaque = GetEngine().Assets().Find<Platform::Material>(world->OpaqueMaterial());
    if (opaque == nullptr) {
        return;
    }
    const std::string& atlas = opaque->GetTexture(MainTexture);
    // The three groups get the same atlas and differ only in the tile offset that ShowTiles sets
    // later. The list holds pointers so that the renderer vectors are not copied.
    for (const Renderers* group : {&_topMaterial, &_sideMaterial, &_bottomMaterial}) {
        ForEachMaterial(
            *group, [&](Platform::Material& material) { material.SetTexture(MainTexture, atlas); });
    }
}

bool CharacterToolPickaxe::CreateBlock(VoxelEngine::World& world, VoxelEngine::Block& resultBlock,
                                       VoxelEngine::BlockType blockType,
                                       BlockCallback onBlockCreated) {
    // The callback is handed on to the block and is not called here. A refused placement leaves
    // without clip, sound or mesh refresh.
    if (!resultBlock.Create(blockType, onBlockCreated, true)) {
        return false;
    }
    Play();
    if (const CharacterSoundController* sounds = SoundController()) {
        sounds->PlayCreateBlock();
    }
    world.RefreshChunkMesh(&resultBlock, nullptr);
    return true;
}

Platform::Task CharacterToolPickaxe::DestroyBlock(VoxelEngine::World& world,
                                                  VoxelEngine::Block& selectedBlock,
                                                  RemovalCallback onBlocksDestroyed,
                                                  std::uint8_t blockLight) {
    // Read before the removal, because the callback must report the type that was there, for
    // example one Grass, and not what the cell holds afterwards.
    const VoxelEngine::BlockType type = selectedBlock.Type();
    if (selectedBlock.Destroy(blockLight)) {
        Play();
        world.RefreshChunkMesh(&selectedBlock, nullptr);
        if (const CharacterSoundController* sounds = SoundController()) {
            sounds->PlayDestroyBlock();
        }
        if (onBlocksDestroyed) {
            onBlocksDestroyed({{type, 1}});
        }
    }
    // Reached after a refused removal as well, so the task takes one frame either way.
    co_await Platform::WaitOneFrame();
}

void CharacterToolPickaxe::OnMessageReceived(const BlockChangedMessage& message) {
    // The state must be set first: ShowPreview picks the part by it, and ShowTiles picks the side
    // colour by it.
    _state = StateFor(message.BlockTypeSelected());
    ShowPreview();
    ShowTiles(message.BlockTypeSelected());
}

// The first matching test wins, so a type that is both model-only and a half block counts as a
// model. A type that matches none is shown as a full block.
State CharacterToolPickaxe::StateFor(VoxelEngine::BlockType type) {
    if (BlockTypes::Is3DModelOnly(type)) {
        return State::Custom3DModel;
    }
    if (BlockTypes::IsAsteriskTranslucentBlock(type)) {
        return State::AsteriskBlock;
    }
    return BlockTypes::IsHalfBlock(type) ? State::HalfBlock : State::FullBlock;
}

void CharacterToolPickaxe::ShowPreview() const {
    // All four parts are set on each change, which also hides the one shown before.
    ShowOnly(_fullBlockMeshRenderer, _state == State::FullBlock);
    ShowOnly(_halfBlockMeshRenderer, _state == State::HalfBlock);
    ShowOnly(_extrudedBlockMeshRenderer, _state == State::AsteriskBlock);
    ShowOnly(_customModelParticle, _state == State::Custom3DModel);
}

void CharacterToolPickaxe::ShowTiles(VoxelEngine::BlockType type) const {
    const BlockTypes* catalogue = BlockTypes::Instance();
    const VoxelEngine::BlockBase* record =
        catalogue != nullptr ? catalogue->GetBlockType(type) : nullptr;
    // Without a record the preview shows the atlas corner.
    const glm::vec2 corner(0.0f);
    // Packs a scale of 1 and the tile's corner into one vector: a tile at (0.25, 0.5) becomes (1,
    // 1, 0.25, 0.5).
    const auto offset = [](const glm::vec2& tile) { return glm::vec4(1.0f, 1.0f, tile); };
    const glm::vec4 top = offset(record != nullptr ? record->TextureTopUV() : corner);
    const glm::vec4 side = offset(record != nullptr ? record->TextureSideUV() : corner);
    const glm::vec4 bottom = offset(record != nullptr ? record->TextureBottomUV() : corner);
    ForEachMaterial(_topMaterial, [&](Platform::Material& material) {
        material.SetColor(TextureOffsetProperty, top);
    });
    ForEachMaterial(_sideMaterial, [&](Platform::Material& material) {
        material.SetColor(TextureOffsetProperty, side);
        // Written for each type, not just for asterisk blocks, so that the sides turn opaque white
        // again when another type follows one.
        material.SetColor(ColorProperty, _state == State::AsteriskBlock ? Transparent : White);
    });
    ForEachMaterial(_bottomMaterial, [&](Platform::Material& material) {
        material.SetColor(TextureOffsetProperty, bottom);
    });
}

void CharacterToolPickaxe::VisitFields(Platform::FieldVisitor& visitor) {
    // The base fields go first; the preview state is left out because the next block message sets
    // it.
    CharacterTool::VisitFields(visitor);
    visitor.Field("_fullBlockMeshRenderer", _fullBlockMeshRenderer);
    visitor.Field("_halfBlockMeshRenderer", _halfBlockMeshRenderer);
    visitor.Field("_extrudedBlockMeshRenderer", _extrudedBlockMeshRenderer);
    visitor.Field("_customModelParticle", _customModelParticle);
    visitor.Field("_topMaterial", _topMaterial);
    visitor.Field("_sideMaterial", _sideMaterial);
    visitor.Field("_bottomMaterial", _bottomMaterial);
}

}  // namespace VoxelGame::Character
