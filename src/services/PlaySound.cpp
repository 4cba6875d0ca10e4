/*
 * Lets four lifecycle events of a scene object trigger one clip, each behind its own flag, all
 * ending in PlayClip.
 */
#include "services/PlaySound.h"

#include "platform/core/FieldVisitor.h"
#include "services/SoundManager.h"

namespace ZivGames::Audio {

void PlaySound::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_audioClip", _audioClip);
    visitor.Field("_volume", _volume);
    visitor.Field("_playOnStart", _playOnStart);
    visitor.Field("_playOnEnable", _playOnEnable);
    visitor.Field("_playOnDisable", _playOnDisable);
    visitor.Field("_playOnDestroy", _playOnDestroy);
    visitor.Field("_ignoreFirstEnable", _ignoreFirstEnable);
    visitor.Field("_isFirstEnable", _isFirstEnable);
}

void PlaySound::OnStart() {
    if (_playOnStart) {
        PlayClip();
    }
}

void PlaySound::OnEnable() {
    // With _playOnEnable and _ignoreFirstEnable both set, the first enable is silent and the
    // second and later ones play.
    if (_playOnEnable && !(_ignoreFirstEnable && _isFirstEnable)) {
        PlayClip();
    }
    // Cleared even when nothing played, so only the very first enable can be ignored.
    _isFirstEnable = false;
}

void PlaySound::OnDisable() {
    if (_playOnDisable) {
        PlayClip();
    }
}

void PlaySound::OnDestroy() {
    if (_playOnDestroy) {
        PlayClip();
    }
}

void PlaySound::PlayClip() const {
    // Without a living sound manager the clip is skipped silently.
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->PlaySoundEffect(_audioClip, _volume);
    }
}

}  // namespace ZivGames::Audio
