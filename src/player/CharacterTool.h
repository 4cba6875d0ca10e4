#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "player/ToolData.h"
#include "voxel/BlockType.h"

namespace Platform {
class ClipPlayer;
class ParticleEffect;
}  // namespace Platform

namespace VoxelEngine {
class Block;
class World;
}  // namespace VoxelEngine

namespace VoxelGame::Character {

class CharacterSoundController;

// The base of the tools the player holds in front of the camera. A tool says whether it is
// ready for the next action, may place a block, and removes blocks in a task that the player's
// skills run. Its clips: an idle one it returns to, and a use one.
class CharacterTool : public Platform::Component {
public:
    using Tools = ToolData::Tools;
    // How many blocks of each type one action removed.
    using RemovalCounts = std::map<VoxelEngine::BlockType, int>;
    using BlockCallback = std::function<void(VoxelEngine::Block&)>;
    using RemovalCallback = std::function<void(const RemovalCounts&)>;

    // The global shader value the tool materials take their light from, 0.2 .. 1.
    static constexpr const char* ToolLightProperty = "_ToolAmbientLight";
    static constexpr float IdleFadeSeconds = 0.3f;

    virtual void Setup(CharacterSoundController* soundController);
    // Places the type at resultBlock; onBlockCreated learns the cell placed at or tried. The
    // base tool refuses.
    virtual bool CreateBlock(VoxelEngine::World& world, VoxelEngine::Block& resultBlock,
                             VoxelEngine::BlockType blockType, BlockCallback onBlockCreated);
    // Run as a task of the player's skills; onBlocksDestroyed hears what was removed. The base
    // tool removes nothing and ends in the next frame.
    virtual Platform::Task DestroyBlock(VoxelEngine::World& world,
                                        VoxelEngine::Block& selectedBlock,
                                        RemovalCallback onBlocksDestroyed, std::uint8_t blockLight);
    // Placing asks with waitHalfAnimDuration set: the use clip may still be playing past its
    // share _animPercentToPlayBetweenActions. Removing asks without: nothing but the idle clip
    // may be playing.
    virtual bool CanStartOperation(bool waitHalfAnimDuration) const;
    virtual void PlayLongPressBeginAnimation() {}
    virtual void StopLongPressBeginAnimation() {}
    // Plays the use clip from the start, and the tool's effect.
    virtual void Play();

    bool CanContinuousDestroy() const { return _canContinuousDestroy; }
    bool NeedValidBlockTargetBeforeStart() const { return _needTargetBlockBeforeStart; }
    // The use clip's normalised time, 0 while it does not play.
    float AnimationProgress() const { return ClipTime(_interactAnimation); }
    void Stop();
    // Sets the tools' global light value.
    void UpdateLight(float light);

    Tools ToolType() const { return _type; }
    bool CanCreateBlock() const { return _canCreateBlock; }
    bool CanDestroyBlock() const { return _canDestroyBlock; }
    // May be aimed at indestructible blocks.
    bool CanShootProjectile() const { return _canShootProjectile; }
    // Reach of the targeting ray.
    float Range() const { return _range; }
    bool HasIdleAnimation() const { return _hasIdleAnimation; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

    // Null when the template gives none.
    Platform::ClipPlayer* Animation() const { return _animation.Get(); }
    Platform::ParticleEffect* Particle() const { return _particle.Get(); }
    CharacterSoundController* SoundController() const { return _soundController.Get(); }
    // The clip's normalised time while it plays, else 0.
    float ClipTime(std::string_view clip) const;
    bool IsAnimationPlaying() const;
    void StopAnimation() const;
    void PlayClip(std::string_view clip) const;
    void CrossFadeClip(std::string_view clip, float seconds) const;

    const std::string& IdleAnimation() const { return _idleAnimation; }
    const std::string& InteractAnimation() const { return _interactAnimation; }

    // A removal of the drill or the explosive is running.
    bool _hasOperationStarted = false;

private:
    Tools _type = Tools::None;
    Platform::Handle<Platform::ClipPlayer> _animation;
    Platform::Handle<Platform::ParticleEffect> _particle;
    std::string _idleAnimation = "idle";
    std::string _interactAnimation = "interact";
    float _animPercentToPlayBetweenActions = 0.4f;
    bool _canCreateBlock = false;
    bool _canDestroyBlock = false;
    bool _canContinuousDestroy = false;
    bool _needTargetBlockBeforeStart = true;
    bool _canShootProjectile = false;
    float _range = 0.0f;
    Platform::Handle<CharacterSoundController> _soundController;
    bool _hasIdleAnimation = false;
};

}  // namespace VoxelGame::Character
