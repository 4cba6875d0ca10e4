#pragma once

#include <AL/al.h>

#include <memory>

#include "platform/audio/AudioVoice.h"

namespace Platform {

class OpenAlDevice;

// An OpenAL source. World positions turn into OpenAL's right-handed space by flipping z.
class OpenAlVoice : public AudioVoice {
public:
    // Null when the device has no source left.
    static std::unique_ptr<OpenAlVoice> Create(std::shared_ptr<OpenAlDevice> device);
    ~OpenAlVoice() override;

    void SetClip(std::shared_ptr<const AudioClip> clip) override;
    void Apply(const Settings& settings) override;
    void Play() override;
    void Pause() override;
    void UnPause() override;
    void Stop() override;
    bool IsPlaying() const override;
    float PlaybackTime() const override;
    void SetPlaybackTime(float seconds) override;

private:
    OpenAlVoice(std::shared_ptr<OpenAlDevice> device, ALuint source);
    ALint State() const;

    std::shared_ptr<OpenAlDevice> _device;
    ALuint _source;
    std::shared_ptr<const AudioClip> _clip;
};

}  // namespace Platform
