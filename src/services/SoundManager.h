#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AudioClipData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "render/ISoundEffectPlayer.h"

namespace ZivGames::Audio {

// The world scene's sound effects, on a fixed number of channels; an effect that finds every
// channel busy is dropped. While it lives it is the Instance and the installed effect player.
class SoundManager : public Platform::Component, public VoxelEngine::ISoundEffectPlayer {
public:
    // Null while none lives.
    static SoundManager* Instance() { return _instance; }

    // The channel now playing the clip at the effect volume × volume; null when effects are
    // off, the clip is missing or every channel plays.
    Platform::AudioSource* PlaySoundEffect(const std::shared_ptr<Platform::AudioClipData>& clip,
                                           float volume);
    // The clip by its asset name.
    void PlaySoundEffect(const std::string& clip, float volume) override;
    // Every channel playing a clip of that name.
    void StopSFX(const std::shared_ptr<Platform::AudioClipData>& clip);
    // Every channel, taking its clip off.
    void StopAllSFX();

    int ChannelCount() const { return int(_sfxChannel.size()); }
    // Game time at which the channel last started an effect; 0 before the first.
    float ChannelTimeStamp(int channel) const { return _sfxChannelTimeStamp.at(channel); }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool _enableSFX = true;
    int _sfxChannelsNumber = 5;
    float _sfxVolume = 1;
    std::vector<Platform::Handle<Platform::AudioSource>> _sfxChannel;
    std::vector<float> _sfxChannelTimeStamp;

    static inline SoundManager* _instance = nullptr;
};

}  // namespace ZivGames::Audio
