/*
 * Gives the tools their shared behaviour: readiness is read from the clip player, and the
 * per-frame update brings a tool back to its idle clip once nothing else plays. A use starts the
 * use clip and the particle effect, and the progress of that clip then decides when the next
 * placement may begin. The clip player and the effect are both optional, so each access checks for
 * null.
 */
#include "player/CharacterTool.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ShaderGlobals.h"
#include "player/CharacterSoundController.h"

namespace VoxelGame::Character {

void CharacterTool::Setup(CharacterSoundController* soundController) {
    _soundController = soundController;
}

bool CharacterTool::CreateBlock(VoxelEngine::World&, VoxelEngine::Block&, VoxelEngine::BlockType,
                                BlockCallback) {
    return false;
}

Platform::Task CharacterTool::DestroyBlock(VoxelEngine::World&, VoxelEngine::Block&,
                                           RemovalCallback, std::uint8_t) {
    // The wait also makes this function a coroutine; without a co_await or co_return it would have
    // to return a Task itself.
    co_await Platform::WaitOneFrame();
}

// An idle tool is ready for both kinds of action. With the default share of 0.4, a use clip at
// 0.35 refuses a placement and one at 0.4 allows it, while a removal is refused at both.
bool CharacterTool::CanStartOperation(bool waitHalfAnimDuration) const {
    const bool playing = IsAnimationPlaying();
    if (_hasIdleAnimation && playing && Animation()->IsPlaying(_idleAnimation)) {
        return true;
    }
    if (!waitHalfAnimDuration) {
        return !playing;
    }
    return playing && ClipTime(_interactAnimation) >= _animPercentToPlayBetweenActions;
}

void CharacterTool::Play() {
    // A placement can be accepted while the previous use clip still runs, so that clip is stopped
    // before it is played again.
    StopAnimation();
    PlayClip(_interactAnimation);
    if (Platform::ParticleEffect* particle = Particle()) {
        particle->Play();
    }
}

void CharacterTool::Stop() {
    StopAnimation();
    if (Platform::ParticleEffect* particle = Particle()) {
        particle->Stop();
    }
}

void CharacterTool::UpdateLight(float light) {
    Platform::ShaderGlobals::SetGlobalFloat(ToolLightProperty, light);
}

void CharacterTool::OnCreate() {
    // The result is kept for the readiness test and the update. A derived tool that overrides
    // OnCreate must call this one, or it never fades back to idle.
    const Platform::ClipPlayer* animation = Animation();
    _hasIdleAnimation = animation != nullptr && animation->GetClip(_idleAnimation) != nullptr;
}

void CharacterTool::OnUpdate() {
    // Waiting until nothing plays lets the use clip run to its end first.
    if (_hasIdleAnimation && !IsAnimationPlaying()) {
        CrossFadeClip(_idleAnimation, IdleFadeSeconds);
    }
}

float CharacterTool::ClipTime(std::string_view clip) const {
    const Platform::ClipPlayer* animation = Animation();
    // Without the name check, the progress of the idle clip would pass for that of the use clip.
    if (animation == nullptr || animation->CurrentClip() != clip || !animation->IsPlaying()) {
        return 0.0f;
    }
    return animation->NormalizedTime();
}

bool CharacterTool::IsAnimationPlaying() const {
    const Platform::ClipPlayer* animation = Animation();
    return animation != nullptr && animation->IsPlaying();
}

void CharacterTool::StopAnimation() const {
    if (Platform::ClipPlayer* animation = Animation()) {
        animation->Stop();
    }
}

void CharacterTool::PlayClip(std::string_view clip) const {
    if (Platform::ClipPlayer* animation = Animation()) {
        animation->Play(clip);
    }
}

void CharacterTool::CrossFadeClip(std::string_view clip, float seconds) const {
    if (Platform::ClipPlayer* animation = Animation()) {
        animation->CrossFade(clip, seconds);
    }
}

void CharacterTool::VisitFields(Platform::FieldVisitor& visitor) {
    // The sound controller and the idle flag are left out because Setup and OnCreate set them.
    visitor.Field("_type", _type);
    visitor.Field("_animation", _animation);
    visitor.Field("_particle", _particle);
    visitor.Field("_idleAnimation", _idleAnimation);
    visitor.Field("_interactAnimation", _interactAnimation);
    visitor.Field("_animPercentToPlayBetweenActions", _animPercentToPlayBetweenActions);
    visitor.Field("_canCreateBlock", _canCreateBlock);
    visitor.Field("_canDestroyBlock", _canDestroyBlock);
    visitor.Field("_canContinuousDestroy", _canContinuousDestroy);
    visitor.Field("_needTargetBlockBeforeStart", _needTargetBlockBeforeStart);
    visitor.Field("_canShootProjectile", _canShootProjectile);
    visitor.Field("_range", _range);
}

}  // namespace VoxelGame::Character
