/*
 * Passes sound requests to the shared sound manager, which is looked up again on each call, so a
 * request made while there is none is dropped and not kept for later.
 */
#include "player/CharacterSoundController.h"

#include "platform/core/FieldVisitor.h"
#include "services/SoundManager.h"

namespace VoxelGame::Character {

using ZivGames::Audio::SoundManager;

void CharacterSoundController::PlaySoundEffect(const Clip& clip, float volume) {
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->PlaySoundEffect(clip, volume);
    }
}

void CharacterSoundController::StopSoundEffect(const Clip& clip) {
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->StopSFX(clip);
    }
}

// The volumes are compile-time constants and so are not visited.
void CharacterSoundController::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_createBlock", _createBlock);
    visitor.Field("_destroyBlock", _destroyBlock);
    visitor.Field("_error", _error);
}

}  // namespace VoxelGame::Character
