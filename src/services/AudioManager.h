#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AudioClipData.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Handle.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Task.h"
#include "services/AudioData.h"
#include "services/AudioDataCollection.h"
#include "services/AudioSourceData.h"
#include "session/IAudioManager.h"

namespace ZivGames::Audio {

// The app's sound: background music with cross-fades, and sound effects by id from the
// registered collections on a pool of players. Lives for the whole app; the world session finds
// it as its IAudioManager. Main thread only.
class AudioManager : public Platform::SingleInstance<AudioManager>,
                     public VoxelEngine::IAudioManager {
public:
    enum class BgmState { Idle = 0, FadeOut = 1, FadeIn = 2 };
    using EndSoundNotification = AudioSourceData::EndSoundNotification;

    static constexpr int AudioPoolSize = 9;
    static constexpr float MAX_VOLUME = 1;

    // The player now playing the sound; null when all pooled players play (the sound is
    // dropped) or the id or its clip is missing.
    Platform::AudioSource* Play(const std::string& id, bool loop = false, float pitch = 1);
    // As above, keeping the player's pitch; the notification gets the id in the first frame
    // after the sound ended.
    Platform::AudioSource* Play(const std::string& id, EndSoundNotification endSoundNotification,
                                bool loop = false);

    // The current music.
    void PlayBackgroundMusic() override;
    // Fades the playing music out, then the clip in from silence; an idle player fades it in
    // from the next frame.
    void PlayBackgroundMusic(const std::shared_ptr<Platform::AudioClipData>& clip);
    void StopBackgroundMusic() override;
    bool IsBackgroundMusicPlaying() const;
    // 0..MAX_VOLUME; the volume music plays and fades in at.
    void SetBackgroundVolume(float volume);

    // Stops the first pooled player that plays the id's clip.
    void Stop(const std::string& id);
    // As Stop, only while the id plays; says nothing otherwise.
    void StopIfPlaying(const std::string& id);
    // True from Play until the frame after the sound ended.
    bool SoundPlaying(const std::string& id) const;
    // The music and every effect.
    void StopAllSounds() override;
    // Every effect; the music plays on.
    void StopAllSoundExceptBGM();
    // The music and every effect but those started under the id.
    void StopAllSoundsExcept(const std::string& id);
    // Stops the fades and takes the clips off every player.
    void Cleanup() override;
    // The music player and the pooled players.
    void SetMute(bool mute);
    // The listener on the manager's object, if there is one.
    void SetAudioListenerActive(bool enabled) override;

    void RegisterAudioDataCollection(AudioDataCollection& collection);
    void UnregisterAudioDataCollection(AudioDataCollection& collection);
    // From the shared collection first, then the registered ones in order; null, logging an
    // error, when none has the id.
    const AudioData* GetAudioDataById(const std::string& id) const;

    // The app's default music.
    const std::shared_ptr<Platform::AudioClipData>& Bgm() const { return _bgm; }
    // The music PlayBackgroundMusic() plays.
    const std::shared_ptr<Platform::AudioClipData>& CurrentBgm() const { return _currentBgm; }
    void SetCurrentBgm(std::shared_ptr<Platform::AudioClipData> clip);
    // The music being faded to; null when no fade is under way.
    const std::shared_ptr<Platform::AudioClipData>& NextBackgroundMusic() const {
        return _nextBackgroundMusic;
    }
    // Read only while a next music is set.
    BgmState GetBgmState() const { return _bgmState; }
    Platform::AudioSource* BackgroundAudioSource() const { return _backgroundAudioSource.Get(); }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Platform::AudioSource* StartEffect(const std::string& id, bool loop,
                                       EndSoundNotification endSoundNotification);
    Platform::AudioSource* FreePooledPlayer() const;
    std::vector<Platform::AudioSource*> EffectPlayers() const;
    void PlayCurrentMusic();
    void StepBackgroundMusic();
    void StepFadeOut();
    void StepFadeIn();
    void ReleaseEndedSounds();
    void StopFadeTasks();
    Platform::Task FadeIn(float volume);

    std::vector<Platform::Handle<Platform::AudioSource>> _audioSources;
    Platform::Handle<Platform::AudioSource> _backgroundAudioSource;
    std::vector<Platform::Handle<AudioDataCollection>> _audioDataCollections;
    Platform::Handle<AudioDataCollection> _sharedAudioDataCollection;
    std::shared_ptr<Platform::AudioClipData> _bgm;
    std::shared_ptr<Platform::AudioClipData> _currentBgm;
    std::shared_ptr<Platform::AudioClipData> _nextBackgroundMusic;
    float _bgmVolume = 0.5f;
    BgmState _bgmState = BgmState::Idle;
    bool _disableAfterFadeOut = false;
    std::vector<AudioSourceData> _playingAudioList;
    std::vector<AudioSourceData> _stoppedAudioList;
    Platform::Handle<Platform::AudioListener> _audioListener;
    Platform::TaskHandle _fadeTask;
};

}  // namespace ZivGames::Audio
