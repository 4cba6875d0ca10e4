/*
 * Simulates playback as a state machine in which a voice is stopped, playing or paused, and time
 * passes only through Advance. Play needs a clip and UnPause needs an earlier Pause, so a playing
 * voice has a clip. The backend hands its voices one shared count map, which Play updates.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioClip.h"

namespace Platform {

namespace {

class NullAudioVoice : public AudioVoice {
public:
    explicit NullAudioVoice(std::shared_ptr<NullAudioBackend::StartCounts> starts)
        : _starts(std::move(starts)) {}

    void SetClip(std::shared_ptr<const AudioClip> clip) override {
        // Clears the paused flag too, so UnPause cannot resume with a null clip, which Advance
        // would dereference.
        Stop();
        _clip = std::move(clip);
    }
    void Apply(const Settings& settings) override { _settings = settings; }

    void Play() override {
        if (_clip != nullptr) {
            // A restart counts again; UnPause does not.
            ++(*_starts)[_clip->Name()];
            _time = 0;
            _playing = true;
            _paused = false;
        }
    }
    void Pause() override {
        if (_playing) {
            _playing = false;
            _paused = true;
        }
    }
    void UnPause() override {
        if (_paused) {
            _playing = true;
            _paused = false;
        }
    }
    void Stop() override {
        _playing = false;
        _paused = false;
        _time = 0;
    }
    bool IsPlaying() const override { return _playing; }
    float PlaybackTime() const override { return _time; }
    void SetPlaybackTime(float seconds) override {
        if (_clip != nullptr) {
            _time = std::clamp(seconds, 0.0f, _clip->Length());
        }
    }

    void Advance(float seconds) override {
        if (!_playing) {
            return;
        }
        _time += seconds * _settings.pitch;
        const float length = _clip->Length();
        if (_time < length) {
            return;
        }
        // An empty clip stops even when looping, since fmod by zero gives NaN.
        if (_settings.loop && length > 0) {
            // Keeps the overshoot: at 1.9 s of a 2 s clip, 0.25 s at pitch 2 reaches 2.4 and wraps
            // to 0.4.
            _time = std::fmod(_time, length);
        } else {
            Stop();
        }
    }

private:
    std::shared_ptr<NullAudioBackend::StartCounts> _starts;
    std::shared_ptr<const AudioClip> _clip;
    Settings _settings;
    bool _playing = false;
    bool _paused = false;
    float _time = 0;
};

}  // namespace

std::unique_ptr<AudioVoice> NullAudioBackend::CreateVoice() {
    return std::make_unique<NullAudioVoice>(_starts);
}

}  // namespace Platform
