/*
 * Ties a started sound's id to its player and end callback, holding the player by handle so that
 * its destruction can be noticed.
 */
#include "services/AudioSourceData.h"

namespace ZivGames::Audio {

AudioSourceData::AudioSourceData(std::string id, Platform::AudioSource& audioSource,
                                 EndSoundNotification endSoundNotification)
    : _id(std::move(id)),
      _audioSource(&audioSource),
      _endSoundNotification(std::move(endSoundNotification)) {}

bool AudioSourceData::HasEnded() const {
    const Platform::AudioSource* source = Source();
    return source == nullptr || source->Clip() == nullptr || !source->IsPlaying();
}

void AudioSourceData::NotifyEnd() const {
    // Calling an empty std::function would throw, and sounds played without a callback have one.
    if (_endSoundNotification) {
        _endSoundNotification(_id);
    }
}

}  // namespace ZivGames::Audio
