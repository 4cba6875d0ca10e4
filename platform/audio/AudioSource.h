#pragma once

#include <memory>

#include "platform/assets/AudioClipData.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Component.h"

namespace Platform {

// Plays a clip from its scene object through the installed audio backend, 2D or positioned.
// Disabling the component stops it.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    // Stops the source. Null for none; a clip that does not decode plays nothing.
    void SetClip(std::shared_ptr<AudioClipData> clip);
    const std::shared_ptr<AudioClipData>& Clip() const { return _clip; }

    // 0..1, clamped.
    float Volume() const { return _settings.volume; }
    void SetVolume(float volume);
    // Playback speed factor, above 0.
    float Pitch() const { return _settings.pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _settings.loop; }
    void SetLoop(bool loop);
    bool Mute() const { return _settings.mute; }
    void SetMute(bool mute);
    // 0 plays the clip 2D, 1 positions it (from 0.5 up it counts as positioned).
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    // Roll-off is linear: full volume up to the minimum distance, silent from the maximum.
    float MinDistance() const { return _settings.minDistance; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return _settings.maxDistance; }
    void SetMaxDistance(float distance);

    // From the start, at the object's current position.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip.
    float PlaybackTime() const;
    void SetPlaybackTime(float seconds);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    AudioVoice& Voice() const;
    void Apply();

    std::shared_ptr<AudioClipData> _clip;
    float _spatialBlend = 0;
    AudioVoice::Settings _settings;
    mutable std::unique_ptr<AudioVoice> _voice;  // made on first use
};

}  // namespace Platform
