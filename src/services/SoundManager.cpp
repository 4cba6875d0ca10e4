/*
 * Plays effects on a pool of audio sources that OnCreate adds to its own object and later requests
 * reuse. A request takes the first source that is not playing, so a running effect is never cut
 * off by a new one. The lists of channels and time stamps run in parallel, index for index. The
 * newest manager takes over both the Instance and the installed player.
 */
#include "services/SoundManager.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace ZivGames::Audio {

using Platform::AudioSource;

AudioSource* SoundManager::PlaySoundEffect(const std::shared_ptr<Platform::AudioClipData>& clip,
                                           float volume) {
    if (!_enableSFX || clip == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < _sfxChannel.size(); ++i) {
        // A channel whose source is gone stays in the list as an empty slot, so the indexes still
        // match the time stamps.
        AudioSource* channel = _sfxChannel[i].Get();
        if (channel == nullptr || channel->IsPlaying()) {
            continue;
        }
        channel->Stop();
        channel->SetClip(clip);
        channel->SetLoop(false);
        channel->Play();
        // Set for each effect because the channel still has the level of its last one: _sfxVolume
        // 0.5 and volume 0.8 give 0.4.
        channel->SetVolume(_sfxVolume * volume);
        _sfxChannelTimeStamp[i] = Time().time;
        return channel;
    }
    return nullptr;
}

void SoundManager::PlaySoundEffect(const std::string& clip, float volume) {
    auto found = GetEngine().Assets().Find<Platform::AudioClipData>(clip);
    if (found == nullptr) {
        Platform::Log::Warning("[Audio] Sound effect \"{}\" not found", clip);
        return;
    }
    PlaySoundEffect(found, volume);
}

void SoundManager::StopSFX(const std::shared_ptr<Platform::AudioClipData>& clip) {
    if (clip == nullptr) {
        return;
    }
    for (const auto& channel : _sfxChannel) {
        // Clips are compared by name, so a different clip object with the same name is stopped
        // too.
        if (channel && channel->IsPlaying() && channel->Clip() != nullptr &&
            channel->Clip()->Name() == clip->Name()) {
            channel->Stop();
        }
    }
}

void SoundManager::StopAllSFX() {
    for (const auto& channel : _sfxChannel) {
        if (channel) {
            channel->Stop();
            channel->SetClip(nullptr);
        }
    }
}

void SoundManager::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_enableSFX", _enableSFX);
    visitor.Field("_sfxChannelsNumber", _sfxChannelsNumber);
    visitor.Field("_sfxVolume", _sfxVolume);
}

void SoundManager::OnCreate() {
    _instance = this;
    ISoundEffectPlayer::Install(this);
    // A count of 0 or less makes no channels, and every effect is then dropped.
    for (int i = 0; i < _sfxChannelsNumber; ++i) {
        AudioSource& channel = Object().AddComponent<AudioSource>();
        channel.SetVolume(_sfxVolume);
        _sfxChannel.emplace_back(&channel);
        _sfxChannelTimeStamp.push_back(0);
    }
}

void SoundManager::OnDestroy() {
    // A newer manager may already have taken over; clearing without these checks would unhook that
    // one.
    if (_instance == this) {
        _instance = nullptr;
    }
    if (ISoundEffectPlayer::Installed() == this) {
        ISoundEffectPlayer::Install(nullptr);
    }
}

}  // namespace ZivGames::Audio
