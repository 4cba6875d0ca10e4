#pragma once

#include <vector>

#include "common/IMessageSubscriber.h"
#include "common/Messages.h"
#include "player/CharacterTool.h"

namespace Platform {
class MeshRenderer;
class ParticleEffect;
}  // namespace Platform

namespace VoxelGame::Character {

// Places the selected block type and removes one block per use. While it lives it shows a small
// copy of the block a tap would place, also while another tool is in hand.
class CharacterToolPickaxe
    : public CharacterTool,
      public Ziv::Broadcaster::IMessageSubscriber<Ziv::Broadcaster::BlockChangedMessage> {
public:
    enum class CharacterToolPickaxeState {
        FullBlock = 0,
        HalfBlock = 1,
        AsteriskBlock = 2,
        Custom3DModel = 3
    };

    // Texture scale and offset of the preview materials: (1, 1, u, v) moves the preview's
    // tile from the atlas corner to the type's tile.
    static constexpr const char* TextureOffsetProperty = "_MainTex_ST";
    static constexpr const char* ColorProperty = "_Color";

    void Setup(CharacterSoundController* soundController) override;
    bool CreateBlock(VoxelEngine::World& world, VoxelEngine::Block& resultBlock,
                     VoxelEngine::BlockType blockType, BlockCallback onBlockCreated) override;
    Platform::Task DestroyBlock(VoxelEngine::World& world, VoxelEngine::Block& selectedBlock,
                                RemovalCallback onBlocksDestroyed,
                                std::uint8_t blockLight) override;

    void OnMessageReceived(const Ziv::Broadcaster::BlockChangedMessage& message) override;
    CharacterToolPickaxeState State() const { return _state; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    using Renderers = std::vector<Platform::Handle<Platform::MeshRenderer>>;

    static CharacterToolPickaxeState StateFor(VoxelEngine::BlockType type);
    void ShowPreview() const;
    void TakeAtlasTexture() const;
    void ShowTiles(VoxelEngine::BlockType type) const;

    Platform::Handle<Platform::MeshRenderer> _fullBlockMeshRenderer;
    Platform::Handle<Platform::MeshRenderer> _halfBlockMeshRenderer;
    Platform::Handle<Platform::MeshRenderer> _extrudedBlockMeshRenderer;
    Platform::Handle<Platform::ParticleEffect> _customModelParticle;
    // The renderers that draw the preview's top, side and bottom faces: each group's own
    // materials are the top, side and bottom material.
    Renderers _topMaterial;
    Renderers _sideMaterial;
    Renderers _bottomMaterial;
    CharacterToolPickaxeState _state = CharacterToolPickaxeState::FullBlock;
};

}  // namespace VoxelGame::Character
