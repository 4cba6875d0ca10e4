/*
 * Turns touch gestures into block edits: a tap places, a long press removes and a drag highlights.
 * GetBlock casts the ray for all of them and leaves the model, half and position it found in
 * member fields, so it has to run before the code that reads those. The current tool decides
 * whether an edit may start and carries it out; block listeners hear of the results, while changes
 * of block or tool go out on the message bus. Init must supply the world, otherwise GetBlock
 * reports a miss.
 */
#include "player/CharacterSkills.h"

#include <algorithm>

#include "common/MessageBroadcaster.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "player/BlockTargeting.h"
#include "player/CharacterSoundController.h"
#include "player/FirstPersonController.h"
#include "player/LongPressFeedBackController.h"
#include "render/Custom3DModel.h"
#include "session/IBlockListener.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockTypes.h"
#include "voxel/World.h"

namespace VoxelGame::Character {

using VoxelEngine::Block;
using VoxelEngine::BlockType;
using VoxelEngine::BlockTypes;
using VoxelEngine::Vector3i;
using Ziv::Broadcaster::BlockChangedMessage;
using Ziv::Broadcaster::ChangeBlockMessage;
using Ziv::Broadcaster::ChangeToolMessage;
using Ziv::Broadcaster::MessageBroadcaster;
using Ziv::Broadcaster::ToolChangedMessage;
using Ziv::Broadcaster::UsingToolMessage;
using Ziv::Broadcaster::WorldCreationFinishedMessage;

namespace {

// The search starts at the transform itself, so the nearest model wins; a null transform gives
// null.
VoxelEngine::Custom3DModel* ModelOnOrAbove(Platform::Transform* transform) {
    for (; transform != nullptr; transform = transform->Parent()) {
        if (auto* model = transform->Object().GetComponent<VoxelEngine::Custom3DModel>()) {
            return model;
        }
    }
    return nullptr;
}

// Water is named apart so that it can be touched whatever IsSolid says of it.
bool IsTouchable(const Block& block) {
    return block.IsSolid() || block.Type() == BlockType::Water;
}

}  // namespace

CharacterSkills::CharacterSkills() = default;

void CharacterSkills::Init(VoxelEngine::World& world) {
    _world = &world;
}

void CharacterSkills::RegisterBlockListener(VoxelEngine::IBlockListener& listener) {
    // Plain pointers are kept, so a listener must unregister before it is destroyed. One
    // registered twice is called twice, and a single unregistering drops both entries.
    _blockListeners.push_back(&listener);
}

void CharacterSkills::UnregisterBlockListener(VoxelEngine::IBlockListener& listener) {
    std::erase(_blockListeners, &listener);
}

int CharacterSkills::AddRespawnPlayer(std::function<void()> callback) {
    return RespawnPlayer.Add(std::move(callback));
}

void CharacterSkills::RemoveRespawnPlayer(int id) {
    RespawnPlayer.Remove(id);
}

CharacterSkills::Tools CharacterSkills::CurrentToolSelected() const {
    const CharacterTool* tool = CurrentTool();
    return tool != nullptr ? tool->ToolType() : Tools::None;
}

// This is also the length of the ray in GetBlock, which is therefore 0 without a tool.
float CharacterSkills::ToolRange() const {
    const CharacterTool* tool = CurrentTool();
    return tool != nullptr ? tool->Range() : 0.0f;
}

void CharacterSkills::UpdateCurrentBlockUsed(BlockType type) {
    // Stored before the broadcast, so a handler that asks for the current block already sees the
    // new type.
    _currentBlockSelected = type;
    MessageBroadcaster::Instance().BroadcastMessage(BlockChangedMessage(type));
}

void CharacterSkills::OnToolChanged(Tools type) {
    MessageBroadcaster::Instance().BroadcastMessage(ToolChangedMessage(type));
}

// --- Lifecycle ------------------------------------------------------------------------------

void CharacterSkills::OnCreate() {
    MessageBroadcaster& bus = MessageBroadcaster::Instance();
    bus.Subscribe<ChangeBlockMessage>(*this);
    bus.Subscribe<ChangeToolMessage>(*this);
    bus.Subscribe<WorldCreationFinishedMessage>(*this);
}

void CharacterSkills::OnStart() {
    BindGestures();
    _faceHighlight.Setup(*this, _faceMarker);
    // The tools report a change through this callback, which passes it on to the bus. It captures
    // this object, so the tools must not call it after the object is gone.
    _toolsControler.SetupTools([this](Tools type) { OnToolChanged(type); }, _soundController.Get());
    // The starting block takes the same path as a pick in the list, so subscribers learn of it
    // too.
    UpdateCurrentBlockUsed(BlockType::Grass);
}

void CharacterSkills::OnUpdate() {
    // This repeats every frame while the player is at height 0 or below, so a respawn callback has
    // to lift the player above 0 to end it.
    if (GetTransform().Position().y <= 0.0f) {
        RespawnPlayer.Invoke();
    }
    // FollowGround uses the world without a check of its own, and the ground is not read before
    // the world has been created.
    if (_worldCreated && _world != nullptr) {
        FollowGround();
    }
}

void CharacterSkills::OnDestroy() {
    // The gesture callbacks capture this object and the bus holds its address, so both must be
    // released before it goes away.
    UnbindGestures();
    MessageBroadcaster& bus = MessageBroadcaster::Instance();
    // This call already takes the object off the bus for all message types; the next two find
    // nothing to remove.
    bus.Unsubscribe<ChangeBlockMessage>(*this);
    bus.Unsubscribe<ChangeToolMessage>(*this);
    bus.Unsubscribe<WorldCreationFinishedMessage>(*this);
}

void CharacterSkills::BindGestures() {
    VoxelEngine::Events::VoxelInputEvents* events = _characterEvents.Get();
    if (events == nullptr) {
        return;
    }
    // The ids returned by Add are kept because UnbindGestures needs them to remove these
    // callbacks.
    _gestures.tap = events->OnTap.Add([this](glm::vec2 at) { CreateBlockCallback(at); });
    _gestures.longPress = events->OnLongPress.Add(
        [this](LongPressState state, glm::vec2 at) { LongPressCallback(state, at); });
    _gestures.progress =
        events->OnLongPressProgress.Add([this](float progress) { LongPressProgress(progress); });
    _gestures.drag = events->OnDragEvent.Add([this](glm::vec2 at) { DragCallback(at); });
}

void CharacterSkills::UnbindGestures() {
    if (VoxelEngine::Events::VoxelInputEvents* events = _characterEvents.Get()) {
        events->OnTap.Remove(_gestures.tap);
        events->OnLongPress.Remove(_gestures.longPress);
        events->OnLongPressProgress.Remove(_gestures.progress);
        events->OnDragEvent.Remove(_gestures.drag);
    }
}

// The block under the player: water footsteps, and the tool lit like the ground.
void CharacterSkills::FollowGround() {
    const glm::vec3 position = GetTransform().Position();
    // The casts cut off the fraction, then one is taken from the height: a player at (10.7, 5.2,
    // 3.9) reads the cell (10, 4, 3).
    const Block& under = (*_world)(static_cast<int>(position.x), static_cast<int>(position.y) - 1,
                                   static_cast<int>(position.z));
    if (VoxelEngine::FirstPersonController* body = _firstPersonController.Get()) {
        // Written every frame in both directions, so the flag clears as soon as the player leaves
        // the water.
        body->IsOverWater = under.Type() == BlockType::Water;
    }
    _toolsControler.UpdateLight(under, Time().deltaTime);
}

// --- Targeting ------------------------------------------------------------------------------

Block& CharacterSkills::MissBlock() {
    // Rebuilt for each miss, so nothing done to the previous one remains. All misses share this
    // object: another miss resets the block a caller may still hold.
    _missBlock.emplace(BlockType::Unknown, 0, 0, 0);
    return *_missBlock;
}

// The result is always a block: a miss is one of type Unknown, so callers must test the type. With
// getNearestNeighbor the cell beside the struck face is returned instead of the struck one;
// creationFlow only affects how models are treated. A miss leaves the remembered model, half and
// position as an earlier call set them.
Block& CharacterSkills::GetBlock(Platform::RaycastHit& hit, const glm::vec2& screenPosition,
                                 bool getNearestNeighbor, bool creationFlow) {
    hit = {};
    const Platform::Camera* camera = Platform::Camera::Main();
    if (camera == nullptr || _world == nullptr) {
        return MissBlock();
    }
    const Platform::Camera::Ray ray = camera->ScreenPointToRay(screenPosition);
    const std::optional<Platform::RaycastHit> found =
        Platform::PhysicsWorld::Of(GetEngine())
            .Raycast(ray.origin, ray.direction, ToolRange(), TargetLayers);
    if (!found) {
        return MissBlock();
    }
    hit = *found;
    // The ray stops at such an object, so blocks behind it cannot be edited through it.
    if (hit.transform != nullptr && hit.transform->Object().Tag() == NpcTag) {
        return MissBlock();
    }
    if (Block* anchor = ModelAnchor(hit, creationFlow)) {
        return *anchor;
    }
    // Also drops a model that ModelAnchor found but let through, so that CreateBlock treats the
    // hit as one on a plain block.
    _selected3DModel = nullptr;
    _collisionPoint = hit.point;
    const Vector3i touched = BlockTargeting::TouchedCell(hit.point, ray.direction);
    _selectedBlockPosition = static_cast<glm::vec3>(touched);
    Block& touchedBlock = (*_world)(touched);
    if (!getNearestNeighbor) {
        return touchedBlock;
    }
    return PlacementBlock(hit.point, touched, touchedBlock.Volume());
}

// The anchor block of a model whose part the ray hit; none to carry on as for a block.
Block* CharacterSkills::ModelAnchor(const Platform::RaycastHit& hit, bool creationFlow) {
    Platform::Transform* parent = hit.transform != nullptr ? hit.transform->Parent() : nullptr;
    // The tag is looked for on the parent of the part that was hit, not on the part itself.
    if (parent == nullptr || parent->Object().Tag() != ModelTag) {
        return nullptr;
    }
    VoxelEngine::Custom3DModel* model = ModelOnOrAbove(parent);
    _selected3DModel = model;
    if (model == nullptr) {
        return nullptr;
    }
    // The whole model stands for one cell, so a hit on any of its parts leads to the same block,
    // even if that part reaches into other cells.
    Block& anchor = (*_world)(model->X(), model->Y(), model->Z());
    // When placing, a model that accepts attached blocks is passed over and the hit point alone
    // decides where the new block goes. When removing, the anchor is the target either way.
    if (creationFlow && !anchor.CannotAttachBlocks()) {
        return nullptr;
    }
    return &anchor;
}

Block& CharacterSkills::PlacementBlock(const glm::vec3& hitPoint, const Vector3i& touched,
                                       VoxelEngine::BlockVolume touchedVolume) {
    const BlockTargeting::Placement placement =
        BlockTargeting::NeighborCell(hitPoint, touched, touchedVolume);
    _blockVolume = placement.volume;
    _selectedBlockPosition = static_cast<glm::vec3>(placement.cell);
    Block* target = &(*_world)(placement.cell);
    // A full block in the way moves the target up by one: if (4, 7, 2) is full and (4, 8, 2) is
    // not solid, the latter is used. If both are solid the first remains, and the tool has to deal
    // with it. A half block stays the target so that its other half can be filled.
    // _selectedBlockPosition keeps the first cell in each case.
    if (target->IsSolid() && !target->IsHalfBlock()) {
        Block& above = (*_world)(placement.cell + Vector3i(0, 1, 0));
        if (!above.IsSolid()) {
            target = &above;
        }
    }
    if (target->IsCollapsedBlock()) {
        _blockVolume = VoxelEngine::BlockVolume::Full;
    }
    return *target;
}

bool CharacterSkills::IsCurrentBlockValid(const glm::vec2& screenPosition) {
    Platform::RaycastHit hit;
    const Block& block = GetBlock(hit, screenPosition, false, false);
    // Unknown is ruled out separately because it marks a miss, which must not count whatever its
    // solidity.
    return IsTouchable(block) && block.Type() != BlockType::Unknown;
}

// --- Placing --------------------------------------------------------------------------------

void CharacterSkills::CreateBlockCallback(const glm::vec2& position) {
    // Sent before any check, so subscribers hear of the tap even when nothing is placed.
    MessageBroadcaster::Instance().BroadcastMessage(UsingToolMessage{});
    CreateBlock(position);
}

void CharacterSkills::CreateBlock(const glm::vec2& screenPosition) {
    CharacterTool* tool = CurrentTool();
    if (tool == nullptr || !tool->CanStartOperation(true)) {
        return;
    }
    // Asks for the cell next to the hit and fills _hit, whose distance is tested below.
    Block& target = GetBlock(_hit, screenPosition, true, true);
    _nearestNeighborBlock = &target;
    VoxelEngine::Custom3DModel* model = _selected3DModel.Get();
    // A tap on a model that takes no attached blocks sets off its interaction instead of placing
    // anything.
    if (model != nullptr && target.Has3DModel() && target.CannotAttachBlocks()) {
        model->PlayInteraction();
        return;
    }
    // Also a miss, whose distance is 0.
    if (!(_hit.distance > MinDistanceToCreateBlock) || !tool->CanCreateBlock()) {
        return;
    }
    PlaceWithTool(*tool, target);
}

void CharacterSkills::PlaceWithTool(CharacterTool& tool, Block& target) {
    // A copy, because the half and direction variants below apply to this placement only; the
    // player's selection stays as picked.
    BlockType type = _currentBlockSelected;
    if (BlockTypes::IsHalfBlock(type)) {
        // _blockVolume comes from the PlacementBlock call made while finding the target, so a half
        // block fills the half the player pointed at.
        type = BlockTypes::GetHalfPartByVolume(type, _blockVolume);
    }
    const bool model = BlockTypes::Is3DModelOnly(type);
    if (model) {
        // From here on the type is the turned variant, which is also what the listeners and the
        // catalogue lookup receive.
        type = BlockTypes::GetModelDirection(type, target.Position(), GetTransform());
    }
    // The tool reports the block it worked on through the callback. It may not report one, hence
    // the null tests. The callback writes to this local, so it must not be called after
    // CreateBlock has returned.
    Block* tried = nullptr;
    const bool placed =
        tool.CreateBlock(*_world, target, type, [&tried](Block& block) { tried = &block; });
    if (placed) {
        if (!model && tried != nullptr) {
            HighlightCubeFace(*tried, false);
        }
        // Iterates over a copy, so a listener may register or unregister from within the call. One
        // that is unregistered during the round is still called and must still exist.
        const auto listeners = _blockListeners;
        for (VoxelEngine::IBlockListener* listener : listeners) {
            listener->OnBlockCreated(type);
        }
    } else if (model) {
        // Only a refused model gets feedback; a refused ordinary block passes silently. The marker
        // takes the bounds from the model's record, and without a record only the sound is played.
        const BlockTypes* catalogue = BlockTypes::Instance();
        const VoxelEngine::BlockBase* record =
            catalogue != nullptr ? catalogue->GetBlockType(type) : nullptr;
        if (tried != nullptr && record != nullptr) {
            HighlightCubeFace(*tried, true, record->Bounds());
        }
        if (const CharacterSoundController* sounds = _soundController.Get()) {
            sounds->PlayErrorFeedback();
        }
    }
}

// --- Removing -------------------------------------------------------------------------------

void CharacterSkills::LongPressCallback(LongPressState state, const glm::vec2& position) {
    // Begin opens a press, and the other states count only while it is open. When HandleHold ends
    // a press early, further Hold events of the same touch are therefore ignored until the next
    // Begin.
    if (state != LongPressState::Begin && !_processLongPress) {
        return;
    }
    MessageBroadcaster::Instance().BroadcastMessage(UsingToolMessage{});
    CharacterTool* tool = CurrentTool();
    if (tool == nullptr) {
        return;
    }
    switch (state) {
        case LongPressState::Begin:
            // The pickaxe may open a press even when it cannot start yet; HandleHold then shows
            // its animation progress until it can.
            if (tool->CanStartOperation(false) || tool->ToolType() == Tools::Pickaxe) {
                _processLongPress = true;
            }
            break;
        case LongPressState::Detected:
            // A tool that needs a target shows the ring only over a touchable block; other tools
            // show it anywhere.
            if (!tool->NeedValidBlockTargetBeforeStart() || IsCurrentBlockValid(position)) {
                ShowRing(position);
                tool->PlayLongPressBeginAnimation();
            }
            break;
        case LongPressState::Hold:
            HandleHold(*tool, position);
            break;
        case LongPressState::Failed:
            HideRing();
            tool->StopLongPressBeginAnimation();
            break;
        case LongPressState::End:
            // Failed hides the ring but leaves the press open; End closes it.
            _processLongPress = false;
            HideRing();
            tool->StopLongPressBeginAnimation();
            break;
    }
}

void CharacterSkills::HandleHold(CharacterTool& tool, const glm::vec2& position) {
    if (VoxelEngine::LongPressFeedBackController* ring = _longPressFeedBackController.Get()) {
        ring->Move(position);
    }
    // While the tool is not ready, the ring follows the tool's own animation instead of removing
    // anything.
    if (!tool.CanStartOperation(false)) {
        LongPressProgress(tool.AnimationProgress());
        return;
    }
    // Checked again on each Hold, because the finger may have moved since the press was detected.
    if (!IsCurrentBlockValid(position)) {
        return;
    }
    DestroyBlock(position);
    // One press, one block.
    if (!tool.CanContinuousDestroy()) {
        // Going through End resets the flag, the ring and the animation together. The position is
        // not used in that state, so zero will do.
        LongPressCallback(LongPressState::End, glm::vec2(0.0f));
    }
}

void CharacterSkills::LongPressProgress(float progress) {
    if (VoxelEngine::LongPressFeedBackController* ring = _longPressFeedBackController.Get()) {
        ring->UpdateProgress(progress);
    }
}

void CharacterSkills::DestroyBlock(const glm::vec2& screenPosition) {
    CharacterTool* tool = CurrentTool();
    if (tool == nullptr || !tool->CanDestroyBlock() || !tool->CanStartOperation(false)) {
        return;
    }
    Platform::RaycastHit hit;
    Block& selected = GetBlock(hit, screenPosition, false, false);
    // A miss or an untouchable block ends the attempt and also takes away a marker left from
    // before.
    if (!IsTouchable(selected)) {
        _faceHighlight.Hide();
        return;
    }
    // An indestructible block stops only direct removal; a tool that shoots may still aim at one.
    if (!tool->CanShootProjectile() && selected.Indestructible()) {
        return;
    }
    // A second ray cast takes the light from the cell beside the struck face rather than from the
    // block itself. It also changes the remembered half and position, but selected was taken first
    // and still refers to the block to remove.
    const std::uint8_t light = GetBlock(hit, screenPosition, true, false).Light();
    // The removal is a task that may run over several frames, so the counts can arrive later. The
    // listeners are copied at that moment, which includes those registered since the start.
    StartTask(tool->DestroyBlock(
        *_world, selected,
        [this](const CharacterTool::RemovalCounts& counts) {
            const auto listeners = _blockListeners;
            for (VoxelEngine::IBlockListener* listener : listeners) {
                listener->OnMultipleBlocksRemoved(counts);
            }
        },
        light));
}

// --- Highlight ------------------------------------------------------------------------------

void CharacterSkills::DragCallback(const glm::vec2& position) {
    MessageBroadcaster::Instance().BroadcastMessage(UsingToolMessage{});
    const Block& block = GetBlock(_hit, position, false, false);
    // Misses and models are skipped, leaving the marker where it was.
    if (block.Type() != BlockType::Unknown && !block.Has3DModel()) {
        HighlightCubeFace(block, false);
    }
}

void CharacterSkills::HighlightCubeFace(const Block& referenceBlock, bool error,
                                        const std::optional<VoxelEngine::Bounds>& bounds) {
    _faceHighlight.Show(referenceBlock.Position(), error, bounds);
}

void CharacterSkills::ShowRing(const glm::vec2& position) const {
    // The ring is optional: without one, long presses work the same but show no progress.
    if (VoxelEngine::LongPressFeedBackController* ring = _longPressFeedBackController.Get()) {
        ring->Show(position);
    }
}

void CharacterSkills::HideRing() const {
    if (VoxelEngine::LongPressFeedBackController* ring = _longPressFeedBackController.Get()) {
        ring->Hide();
    }
}

// --- Messages -------------------------------------------------------------------------------

void CharacterSkills::OnMessageReceived(const ChangeBlockMessage& message) {
    // The pick comes back out as a BlockChangedMessage, sent while the delivery of this message is
    // still running.
    UpdateCurrentBlockUsed(message.BlockType());
}

void CharacterSkills::OnMessageReceived(const ChangeToolMessage& message) {
    // Only passes the request on; the ToolChangedMessage is sent when the tools call the callback
    // given to them in OnStart.
    _toolsControler.EnableTool(message.ToolType());
}

void CharacterSkills::OnMessageReceived(const WorldCreationFinishedMessage&) {
    // Touches start being tracked once there is a world to act on, and the flag below lets
    // OnUpdate begin reading the ground.
    if (VoxelEngine::Events::VoxelInputEvents* events = _characterEvents.Get()) {
        events->StartTouchEventTracking();
    }
    _worldCreated = true;
}

// Covers the references and the tool settings; running state such as _worldCreated or the selected
// block is not visited.
void CharacterSkills::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_soundController", _soundController);
    visitor.Field("_faceMarker", _faceMarker);
    visitor.Field("_characterEvents", _characterEvents);
    visitor.Field("_longPressFeedBackController", _longPressFeedBackController);
    visitor.Field("_toolsControler", _toolsControler);
    visitor.Field("_firstPersonController", _firstPersonController);
}

}  // namespace VoxelGame::Character
