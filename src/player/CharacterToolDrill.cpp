/*
 * Drills in two separate strands: a long press runs a spin-up task that drives the clips, while
 * each removal runs as its own task that clears a section, reports it and then cools down. The
 * operation flag spans the whole removal task and alone decides whether another may start.
 */
#include "player/CharacterToolDrill.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleEffect.h"
#include "player/BlockRemoval.h"
#include "player/CharacterSoundController.h"
#include "voxel/Block.h"

namespace VoxelGame::Character {

bool CharacterToolDrill::CanStartOperation(bool) const {
    // The clips are ignored here: the base test would refuse a removal while the loop clip plays.
    return !_hasOperationStarted;
}

void CharacterToolDrill::PlayLongPressBeginAnimation() {
    // An earlier spin-up must end first, or two tasks would drive the same clips.
    StopTask(_beginAnimation);
    _beginAnimation = StartTask(SpinUp());
    CharacterSoundController::PlaySoundEffect(_drillStartingSound, StartingSoundVolume);
}

Platform::Task CharacterToolDrill::SpinUp() {
    StopAnimation();
    PlayClip(InteractAnimation());
    // ClipTime gives 0 once the clip has stopped or been replaced, so the IsPlaying test is what
    // ends the wait in that case.
    while (ClipTime(InteractAnimation()) < SpinUpShare && Animation() != nullptr &&
           Animation()->IsPlaying(InteractAnimation())) {
        co_await Platform::WaitOneFrame();
    }
    CrossFadeClip(_interactLoopAnimation, LoopFadeSeconds);
}

void CharacterToolDrill::StopLongPressBeginAnimation() {
    // A spin-up left running would fade to the loop clip over the idle one.
    StopTask(_beginAnimation);
    CharacterSoundController::StopSoundEffect(_drillingSound);
    CrossFadeClip(IdleAnimation(), IdleFadeSeconds);
}

Platform::Task CharacterToolDrill::DestroyBlock(VoxelEngine::World& world,
                                                VoxelEngine::Block& selectedBlock,
                                                RemovalCallback onBlocksDestroyed, std::uint8_t) {
    _hasOperationStarted = true;
    const VoxelEngine::Vector3i center = selectedBlock.Position();
    const BlockRemoval::Counts counts =
        BlockRemoval::Remove(world, BlockRemoval::DrillSection(center, ViewDirection()));
    // Boring into nothing removable skips the effects and the callback but still costs the
    // cool-down.
    if (!counts.empty()) {
        if (Platform::ParticleEffect* particle = Particle()) {
            particle->Play();
        }
        CharacterSoundController::PlaySoundEffect(_drillingSound, DrillingSoundVolume);
        BlockRemoval::Relight(world, center, LightSpread);
        if (const CharacterSoundController* sounds = SoundController()) {
            sounds->PlayDestroyBlock();
        }
        if (onBlocksDestroyed) {
            onBlocksDestroyed(counts);
        }
    }
    co_await Platform::WaitSeconds{CoolDownSeconds};
    _hasOperationStarted = false;
}

glm::vec3 CharacterToolDrill::ViewDirection() const {
    const Platform::Transform* view = &GetTransform();
    // Climbs at most two parents and stops early at the root of a shorter chain.
    for (int level = 0; level < 2 && view->Parent() != nullptr; ++level) {
        view = view->Parent();
    }
    return view->Forward();
}

void CharacterToolDrill::VisitFields(Platform::FieldVisitor& visitor) {
    CharacterTool::VisitFields(visitor);
    visitor.Field("_interactLoopAnimation", _interactLoopAnimation);
    visitor.Field("_drillStartingSound", _drillStartingSound);
    visitor.Field("_drillingSound", _drillingSound);
}

}  // namespace VoxelGame::Character
