/*
 * Plays one background track on a player of its own and sound effects on a fixed pool of others.
 * StartEffect takes an idle player, looks the id up in the collections and adds a record, which
 * ReleaseEndedSounds later removes and reports. A change of music sets _nextBackgroundMusic and
 * _bgmState, and OnUpdate works through them frame by frame, while restarting the loaded clip uses
 * the FadeIn task. Both write the same player's volume, so each path stops the task before it
 * begins. OnCreate must have made the players before music or effects are used.
 */
#include "services/AudioManager.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace ZivGames::Audio {

namespace {

using Platform::AudioSource;

constexpr float CrossFadeStep = 0.03f;   // volume per frame
constexpr float FadeInStep = 0.01f;      // volume per FadeInInterval
constexpr float FadeInInterval = 0.01f;  // seconds

// Compares clips by name, so two clip objects with the same name count as one. A player without a
// clip matches nothing.
bool SameClip(const AudioSource& source, const Platform::AudioClipData& clip) {
    return source.Clip() != nullptr && source.Clip()->Name() == clip.Name();
}

}  // namespace

AudioSource* AudioManager::Play(const std::string& id, bool loop, float pitch) {
    AudioSource* source = StartEffect(id, loop, nullptr);
    if (source != nullptr) {
        // Set on each successful call, because pooled players are reused and may still carry
        // another sound's pitch.
        source->SetPitch(pitch);
    }
    return source;
}

AudioSource* AudioManager::Play(const std::string& id, EndSoundNotification endSoundNotification,
                                bool loop) {
    return StartEffect(id, loop, std::move(endSoundNotification));
}

void AudioManager::PlayBackgroundMusic() {
    PlayBackgroundMusic(_currentBgm);
}

void AudioManager::PlayBackgroundMusic(const std::shared_ptr<Platform::AudioClipData>& clip) {
    AudioSource& player = *_backgroundAudioSource;
    // A new fade starts when the player is empty or the clip is neither loaded nor already being
    // faded to. Asking again for the pending clip therefore does nothing and does not restart its
    // fade.
    if (player.Clip() == nullptr || (player.Clip() != clip && clip != _nextBackgroundMusic)) {
        StopFadeTasks();
        _nextBackgroundMusic = clip;
        // A silent player has nothing to fade out, so it goes straight to the fade-in.
        _bgmState = player.IsPlaying() ? BgmState::FadeOut : BgmState::FadeIn;
    } else if (player.Clip() == clip) {
        PlayCurrentMusic();
    }
}

void AudioManager::StopBackgroundMusic() {
    _bgmState = BgmState::Idle;
    // Clearing the pending clip is what ends a cross-fade: StepBackgroundMusic returns at once
    // without one.
    _nextBackgroundMusic = nullptr;
    _backgroundAudioSource->Stop();
}

bool AudioManager::IsBackgroundMusicPlaying() const {
    return _backgroundAudioSource && _backgroundAudioSource->IsPlaying();
}

void AudioManager::SetBackgroundVolume(float volume) {
    _bgmVolume = std::clamp(volume, 0.0f, MAX_VOLUME);
    StopFadeTasks();
    // During a cross-fade the volume is left to the fade steps; StepFadeIn reads _bgmVolume every
    // frame and so ends at the new value.
    if (_nextBackgroundMusic == nullptr && _backgroundAudioSource->IsPlaying()) {
        _backgroundAudioSource->SetVolume(_bgmVolume);
    }
}

void AudioManager::Stop(const std::string& id) {
    const AudioData* data = GetAudioDataById(id);
    if (data == nullptr || data->Audio == nullptr) {
        return;
    }
    for (AudioSource* source : EffectPlayers()) {
        if (source->IsPlaying() && SameClip(*source, *data->Audio)) {
            source->Stop();
            return;
        }
    }
}

void AudioManager::StopIfPlaying(const std::string& id) {
    // Checking the records first avoids the error that GetAudioDataById logs for an unknown id.
    if (SoundPlaying(id)) {
        Stop(id);
    }
}

bool AudioManager::SoundPlaying(const std::string& id) const {
    return std::ranges::any_of(_playingAudioList,
                               [&](const AudioSourceData& record) { return record.Id() == id; });
}

void AudioManager::StopAllSounds() {
    _backgroundAudioSource->Stop();
    StopAllSoundExceptBGM();
}

void AudioManager::StopAllSoundExceptBGM() {
    for (AudioSource* source : EffectPlayers()) {
        source->Stop();
    }
}

void AudioManager::StopAllSoundsExcept(const std::string& id) {
    // Players are kept by the id they were started under, not by clip, so another id sharing the
    // same clip is still stopped.
    std::vector<AudioSource*> kept;
    for (const AudioSourceData& record : _playingAudioList) {
        if (record.Id() == id) {
            kept.push_back(record.Source());
        }
    }
    _backgroundAudioSource->Stop();
    for (AudioSource* source : EffectPlayers()) {
        if (std::ranges::find(kept, source) == kept.end()) {
            source->Stop();
        }
    }
}

void AudioManager::Cleanup() {
    StopFadeTasks();
    _backgroundAudioSource->SetClip(nullptr);
    for (AudioSource* source : EffectPlayers()) {
        // A player without a clip counts as ended, so the next update drops its record and sends
        // its notification.
        source->SetClip(nullptr);
    }
}

void AudioManager::SetMute(bool mute) {
    _backgroundAudioSource->SetMute(mute);
    for (AudioSource* source : EffectPlayers()) {
        source->SetMute(mute);
    }
}

void AudioManager::SetAudioListenerActive(bool enabled) {
    if (Platform::AudioListener* listener = _audioListener.Get()) {
        listener->SetEnabled(enabled);
    }
}

void AudioManager::RegisterAudioDataCollection(AudioDataCollection& collection) {
    // Registering twice keeps one entry in its first position, which matters because lookup
    // follows registration order.
    if (std::ranges::find(_audioDataCollections, &collection) == _audioDataCollections.end()) {
        _audioDataCollections.emplace_back(&collection);
    }
}

void AudioManager::UnregisterAudioDataCollection(AudioDataCollection& collection) {
    std::erase(_audioDataCollections, &collection);
}

const AudioData* AudioManager::GetAudioDataById(const std::string& id) const {
    if (const AudioDataCollection* shared = _sharedAudioDataCollection.Get()) {
        if (const AudioData* data = shared->Find(id)) {
            return data;
        }
    }
    for (const auto& collection : _audioDataCollections) {
        // A handle whose collection is gone tests false and is skipped.
        if (const AudioData* data = collection ? collection->Find(id) : nullptr) {
            return data;
        }
    }
    Platform::Log::Error("{}Audio error. Clip not found: {}", LogTag(), id);
    return nullptr;
}

void AudioManager::SetCurrentBgm(std::shared_ptr<Platform::AudioClipData> clip) {
    _currentBgm = std::move(clip);
}

void AudioManager::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_bgm", _bgm);
    visitor.Field("_bgmVolume", _bgmVolume);
    visitor.Field("_disableAfterFadeOut", _disableAfterFadeOut);
    visitor.Field("_sharedAudioDataCollection", _sharedAudioDataCollection);
}

void AudioManager::OnCreate() {
    _backgroundAudioSource = &Object().AddComponent<AudioSource>();
    _audioListener = Object().GetComponent<Platform::AudioListener>();
    // Until a collection selects its own music, the default is current.
    _currentBgm = _bgm;
    for (int i = 0; i < AudioPoolSize; ++i) {
        _audioSources.emplace_back(&Object().AddComponent<AudioSource>());
    }
}

void AudioManager::OnUpdate() {
    StepBackgroundMusic();
    ReleaseEndedSounds();
}

AudioSource* AudioManager::StartEffect(const std::string& id, bool loop,
                                       EndSoundNotification endSoundNotification) {
    // The player is sought before the id, so with all 9 pooled players busy a tenth sound is
    // dropped without a lookup or a log entry.
    AudioSource* source = FreePooledPlayer();
    if (source == nullptr) {
        return nullptr;
    }
    source->SetLoop(loop);
    const AudioData* data = GetAudioDataById(id);
    if (data == nullptr || data->Audio == nullptr) {
        return nullptr;
    }
    source->SetClip(data->Audio);
    source->SetVolume(data->Volume);
    source->Play();
    _playingAudioList.emplace_back(id, *source, std::move(endSoundNotification));
    return source;
}

AudioSource* AudioManager::FreePooledPlayer() const {
    for (AudioSource* source : EffectPlayers()) {
        if (!source->IsPlaying()) {
            return source;
        }
    }
    return nullptr;
}

// Builds a fresh list of the pooled players that still exist, so callers need no null checks.
std::vector<AudioSource*> AudioManager::EffectPlayers() const {
    std::vector<AudioSource*> players;
    for (const auto& source : _audioSources) {
        if (source) {
            players.push_back(source.Get());
        }
    }
    return players;
}

void AudioManager::PlayCurrentMusic() {
    StopFadeTasks();
    AudioSource& player = *_backgroundAudioSource;
    if (player.IsPlaying()) {
        // Playing at volume 0 is treated as not really playing. The player is stopped before the
        // current music is requested again, so a return to this method takes the fade-in path
        // below instead of repeating this branch.
        if (player.Volume() == 0) {
            player.Stop();
            player.SetVolume(_bgmVolume);
            PlayBackgroundMusic();
        }
        return;
    }
    // Silenced before Play so that the music does not start with a burst at its old volume.
    player.SetVolume(0);
    _fadeTask = StartTask(FadeIn(_bgmVolume));
    player.Play();
}

void AudioManager::StepBackgroundMusic() {
    if (_nextBackgroundMusic == nullptr) {
        return;
    }
    if (_bgmState == BgmState::FadeOut) {
        StepFadeOut();
    }
    // Not an else: when StepFadeOut has just finished, the new clip starts in the same frame,
    // leaving no silent frame between them.
    if (_bgmState == BgmState::FadeIn) {
        StepFadeIn();
    }
}

// Lowers the old music by one step per frame. From 0.5, 16 steps of 0.03 leave 0.02 and the 17th
// reaches zero or below, which stops the player and switches to the fade-in.
void AudioManager::StepFadeOut() {
    AudioSource& player = *_backgroundAudioSource;
    player.SetVolume(player.Volume() - CrossFadeStep);
    if (player.Volume() > 0) {
        return;
    }
    player.Stop();
    _bgmState = BgmState::FadeIn;
    if (_disableAfterFadeOut) {
        SetAudioListenerActive(false);
    }
}

void AudioManager::StepFadeIn() {
    AudioSource& player = *_backgroundAudioSource;
    // True only on the first step of a change; later frames find the clip loaded and just raise
    // the volume.
    if (player.Clip() != _nextBackgroundMusic) {
        player.SetClip(_nextBackgroundMusic);
        player.SetLoop(true);
        player.SetVolume(0);
        player.Play();
    }
    const float volume = player.Volume() + CrossFadeStep;
    if (volume < _bgmVolume) {
        player.SetVolume(volume);
        return;
    }
    // The last step lands exactly on the target instead of overshooting: with a target of 0.5,
    // 0.48 + 0.03 would give 0.51. Clearing the pending clip then ends the fade.
    player.SetVolume(_bgmVolume);
    _nextBackgroundMusic = nullptr;
}

// Records leave the list before their notifications run, so a notification may play again.
void AudioManager::ReleaseEndedSounds() {
    for (const AudioSourceData& record : _playingAudioList) {
        if (record.HasEnded()) {
            _stoppedAudioList.push_back(record);
        }
    }
    std::erase_if(_playingAudioList,
                  [](const AudioSourceData& record) { return record.HasEnded(); });
    // A notification that plays a sound appends to _playingAudioList, not to the list walked here,
    // so this loop's iterators stay valid.
    for (const AudioSourceData& record : _stoppedAudioList) {
        record.NotifyEnd();
    }
    _stoppedAudioList.clear();
}

void AudioManager::StopFadeTasks() {
    StopTask(_fadeTask);
}

// Raises the music from its present volume in small timed steps; from silence to 0.5 takes about
// 50 waits. The target is a by-value parameter, so it lives in the coroutine across them.
Platform::Task AudioManager::FadeIn(float volume) {
    SetAudioListenerActive(true);
    // SetBackgroundVolume clamps the volume, but a value loaded through VisitFields does not pass
    // through it.
    volume = std::min(volume, MAX_VOLUME);
    AudioSource& player = *_backgroundAudioSource;
    while (player.Volume() < volume) {
        co_await Platform::WaitSeconds{FadeInInterval};
        player.SetVolume(player.Volume() + FadeInStep);
    }
    player.SetVolume(volume);
}

}  // namespace ZivGames::Audio
