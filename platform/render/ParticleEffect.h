#pragma once

#include "platform/core/Component.h"

namespace Platform {

// The playback state of a particle effect. Nothing is drawn yet: the renderer will read this
// state. Deactivating the object stops and clears the effect.
class ParticleEffect : public Component {
public:
    // Starts from the beginning unless it is already playing.
    void Play();
    // Stops emitting; the playback time stays until cleared.
    void Stop();
    // Forgets what was emitted: the playback time goes back to zero.
    void Clear();
    // Plays from the beginning, whether it was playing or not.
    void Restart();

    bool IsPlaying() const { return _playing; }
    // Seconds into the current cycle.
    float PlaybackTime() const { return _playbackTime; }
    float Duration() const { return _duration; }
    bool Loop() const { return _loop; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    float _duration = 1.0f;  // seconds of one cycle
    bool _loop = false;
    bool _playing = false;
    float _playbackTime = 0;
};

}  // namespace Platform
