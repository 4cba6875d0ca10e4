#pragma once

#include <glm/vec3.hpp>
#include <memory>

namespace Platform {

class AudioClip;

// One playing sound of a backend: a clip, its settings and its playback state.
class AudioVoice {
public:
    struct Settings {
        float volume = 1;  // 0..1
        float pitch = 1;   // playback speed factor, above 0
        bool loop = false;
        bool mute = false;
        // False: heard at full volume wherever it is. True: positioned at `position`, at full
        // volume up to minDistance, fading linearly to silence at maxDistance.
        bool spatial = false;
        float minDistance = 1;
        float maxDistance = 500;
        glm::vec3 position{0.0f};  // world space
    };

    virtual ~AudioVoice() = default;

    // Stops the voice. Null leaves it without a clip.
    virtual void SetClip(std::shared_ptr<const AudioClip> clip) = 0;
    virtual void Apply(const Settings& settings) = 0;

    // From the start; nothing without a clip.
    virtual void Play() = 0;
    // Pause and UnPause keep the playback time; Stop goes back to the start.
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    virtual void Stop() = 0;
    // False once stopped, paused or at the end of a clip that does not loop.
    virtual bool IsPlaying() const = 0;
    // Seconds into the clip.
    virtual float PlaybackTime() const = 0;
    virtual void SetPlaybackTime(float seconds) = 0;

    // A frame of the given seconds went by; a backend that plays in real time ignores it.
    virtual void Advance(float /*seconds*/) {}
};

}  // namespace Platform
