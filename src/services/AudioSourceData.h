#pragma once

#include <functional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Handle.h"

namespace ZivGames::Audio {

// A sound the audio manager started: its id, its player and who wants to hear of its end.
class AudioSourceData {
public:
    // Gets the id of the sound that ended. May be empty.
    using EndSoundNotification = std::function<void(const std::string& id)>;

    AudioSourceData(std::string id, Platform::AudioSource& audioSource,
                    EndSoundNotification endSoundNotification);

    const std::string& Id() const { return _id; }
    // Null once the player is gone.
    Platform::AudioSource* Source() const { return _audioSource.Get(); }
    // The player is gone, has no clip or has stopped.
    bool HasEnded() const;
    void NotifyEnd() const;

private:
    std::string _id;
    Platform::Handle<Platform::AudioSource> _audioSource;
    EndSoundNotification _endSoundNotification;
};

}  // namespace ZivGames::Audio
