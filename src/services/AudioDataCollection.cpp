/*
 * Indexes a scene's sounds by id once, in OnCreate, and offers them to the audio manager while
 * enabled.
 */
#include "services/AudioDataCollection.h"

#include "platform/core/FieldVisitor.h"
#include "services/AudioManager.h"

namespace ZivGames::Audio {

// The result points into the index, so it must not outlive this collection. The map's transparent
// comparator lets a string_view be looked up without building a string.
const AudioData* AudioDataCollection::Find(std::string_view id) const {
    const auto found = _indexedAudioClips.find(id);
    return found != _indexedAudioClips.end() ? &found->second : nullptr;
}

void AudioDataCollection::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("Sounds", _sounds);
    visitor.Field("_bgm", _bgm);
}

void AudioDataCollection::OnCreate() {
    for (const AudioData& sound : _sounds) {
        _indexedAudioClips.insert_or_assign(sound.Id, sound);
    }
}

void AudioDataCollection::OnEnable() {
    AudioManager* manager = AudioManager::Instance();
    if (manager == nullptr) {
        return;
    }
    manager->RegisterAudioDataCollection(*this);
    // This only selects the music; playback starts when PlayBackgroundMusic() is called.
    if (_bgm != nullptr) {
        manager->SetCurrentBgm(_bgm);
    }
}

void AudioDataCollection::OnDisable() {
    AudioManager* manager = AudioManager::Instance();
    if (manager == nullptr) {
        return;
    }
    manager->UnregisterAudioDataCollection(*this);
    // Hands the selection back to the app's default music. A collection without music never
    // changed it, so it leaves it alone.
    if (_bgm != nullptr) {
        manager->SetCurrentBgm(manager->Bgm());
    }
}

}  // namespace ZivGames::Audio
