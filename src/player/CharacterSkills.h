#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "common/IMessageSubscriber.h"
#include "common/Messages.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "player/CharacterToolsController.h"
#include "player/FaceHighlight.h"
#include "player/VoxelInputEvents.h"
#include "session/ICharacterSkills.h"
#include "voxel/Block.h"
#include "voxel/BlockVolume.h"

namespace VoxelEngine {
class Custom3DModel;
class FirstPersonController;
class LongPressFeedBackController;
}  // namespace VoxelEngine

namespace VoxelGame::Character {

class CharacterSoundController;

// The player's block editing: aims a physics ray from the touched screen point, places the
// selected block on a tap, hands long presses to the current tool to remove blocks, highlights
// the touched block, and tells the block listeners and the message bus what happened. Also the
// player's per-frame duties: falling out of the world, water underfoot and the tool light.
class CharacterSkills
    : public Platform::Component,
      public ICharacterSkills,
      public Ziv::Broadcaster::IMessageSubscriber<Ziv::Broadcaster::ChangeBlockMessage>,
      public Ziv::Broadcaster::IMessageSubscriber<Ziv::Broadcaster::ChangeToolMessage>,
      public Ziv::Broadcaster::IMessageSubscriber<Ziv::Broadcaster::WorldCreationFinishedMessage> {
public:
    using LongPressState = VoxelEngine::Events::VoxelInputEvents::LongPressState;
    using Tools = ToolData::Tools;

    // Blocks are placed only on surfaces farther than this.
    static constexpr float MinDistanceToCreateBlock = 1.8f;
    // Chunk and model colliders lie on layers 0 and 8.
    static constexpr Platform::LayerMask TargetLayers =
        Platform::LayerBit(0) | Platform::LayerBit(8);
    static constexpr const char* NpcTag = "NPC";
    static constexpr const char* ModelTag = "Custom3DModel";

    CharacterSkills();

    // ICharacterSkills.
    void Init(VoxelEngine::World& world) override;
    void RegisterBlockListener(VoxelEngine::IBlockListener& listener) override;
    void UnregisterBlockListener(VoxelEngine::IBlockListener& listener) override;
    int AddRespawnPlayer(std::function<void()> callback) override;
    void RemoveRespawnPlayer(int id) override;
    Tools CurrentToolSelected() const override;

    // Raised in every frame in which the player is at y <= 0.
    Platform::Event<> RespawnPlayer;
    // The current tool's reach; 0 without a tool.
    float ToolRange() const;
    // Makes the type the one a tap places and announces it with BlockChangedMessage.
    void UpdateCurrentBlockUsed(VoxelEngine::BlockType type);
    VoxelEngine::BlockType CurrentBlockSelected() const { return _currentBlockSelected; }

    // The touched block, or with getNearestNeighbor the block a placement goes into; a fresh
    // Unknown block of no chunk for a miss or a touched character. The ray hit goes to `hit`.
    // In the placing flow, a model that accepts attached blocks counts as an ordinary block.
    VoxelEngine::Block& GetBlock(Platform::RaycastHit& hit, const glm::vec2& screenPosition,
                                 bool getNearestNeighbor, bool creationFlow);
    // The touched block is solid or water, and not the miss block.
    bool IsCurrentBlockValid(const glm::vec2& screenPosition);
    void CreateBlock(const glm::vec2& screenPosition);
    void DestroyBlock(const glm::vec2& screenPosition);
    void HighlightCubeFace(const VoxelEngine::Block& referenceBlock, bool error,
                           const std::optional<VoxelEngine::Bounds>& bounds = std::nullopt);
    void FadeHighlight() { _faceHighlight.Fade(); }

    // Gesture handlers of the touch area.
    void CreateBlockCallback(const glm::vec2& position);
    void LongPressCallback(LongPressState state, const glm::vec2& position);
    void LongPressProgress(float progress);
    void DragCallback(const glm::vec2& position);
    // The tools controller's callback.
    void OnToolChanged(Tools type);

    void OnMessageReceived(const Ziv::Broadcaster::ChangeBlockMessage& message) override;
    void OnMessageReceived(const Ziv::Broadcaster::ChangeToolMessage& message) override;
    void OnMessageReceived(const Ziv::Broadcaster::WorldCreationFinishedMessage& message) override;

    CharacterToolsController& ToolsController() { return _toolsControler; }
    const FaceHighlight& Highlight() const { return _faceHighlight; }
    // The record of the last placing ray.
    const Platform::RaycastHit& LastHit() const { return _hit; }
    VoxelEngine::BlockVolume SelectedVolume() const { return _blockVolume; }
    // Corner of the last targeted cell, and the last ray hit point.
    const glm::vec3& SelectedBlockPosition() const { return _selectedBlockPosition; }
    const glm::vec3& CollisionPoint() const { return _collisionPoint; }
    // The last placement target; null before the first tap.
    const VoxelEngine::Block* NearestNeighborBlock() const { return _nearestNeighborBlock; }
    bool IsProcessingLongPress() const { return _processLongPress; }
    bool WorldCreated() const { return _worldCreated; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct GestureHandlers {
        int tap = 0;
        int longPress = 0;
        int progress = 0;
        int drag = 0;
    };

    void BindGestures();
    void UnbindGestures();
    CharacterTool* CurrentTool() const { return _toolsControler.CurrentTool(); }
    VoxelEngine::Block& MissBlock();
    std::optional<Platform::RaycastHit> CastRay(const glm::vec2& screenPosition) const;
    VoxelEngine::Block* ModelAnchor(const Platform::RaycastHit& hit, bool creationFlow);
    VoxelEngine::Block& PlacementBlock(const glm::vec3& hitPoint,
                                       const VoxelEngine::Vector3i& touched,
                                       VoxelEngine::BlockVolume touchedVolume);
    void PlaceWithTool(CharacterTool& tool, VoxelEngine::Block& target);
    void HandleHold(CharacterTool& tool, const glm::vec2& position);
    void FollowGround();
    void ShowRing(const glm::vec2& position) const;
    void HideRing() const;

    Platform::Handle<CharacterSoundController> _soundController;
    Platform::Handle<Platform::SceneObject> _faceMarker;
    Platform::Handle<VoxelEngine::Events::VoxelInputEvents> _characterEvents;
    Platform::Handle<VoxelEngine::LongPressFeedBackController> _longPressFeedBackController;
    CharacterToolsController _toolsControler;
    Platform::Handle<VoxelEngine::FirstPersonController> _firstPersonController;

    VoxelEngine::World* _world = nullptr;
    Platform::RaycastHit _hit;
    bool _processLongPress = false;
    bool _worldCreated = false;
    FaceHighlight _faceHighlight;
    std::vector<VoxelEngine::IBlockListener*> _blockListeners;
    VoxelEngine::Block* _nearestNeighborBlock = nullptr;
    VoxelEngine::BlockType _currentBlockSelected = VoxelEngine::BlockType::Grass;
    glm::vec3 _selectedBlockPosition{0.0f};
    glm::vec3 _collisionPoint{0.0f};
    VoxelEngine::BlockVolume _blockVolume = VoxelEngine::BlockVolume::Full;
    Platform::Handle<VoxelEngine::Custom3DModel> _selected3DModel;
    // What GetBlock gives for a miss, made afresh for each one.
    std::optional<VoxelEngine::Block> _missBlock;
    GestureHandlers _gestures;
};

}  // namespace VoxelGame::Character
