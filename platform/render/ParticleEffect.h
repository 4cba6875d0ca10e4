#pragma once

#include <span>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/ParticleBuffer.h"
#include "platform/render/ParticleSettings.h"

namespace Platform {

class MeshRenderer;

// A particle effect: while playing it emits a burst at the start of each cycle and a steady
// rate, and its particles fly, fall and fade in world space until their lifetime ends. After
// the frame's updates the live particles are written as quads facing the main camera into the
// mesh of the MeshRenderer on the same object (without one nothing is drawn). Deactivating the
// object stops and clears the effect.
class ParticleEffect : public Component {
public:
    // Starts from the beginning unless it is already playing.
    void Play();
    // Stops emitting; live particles play out and the playback time stays until cleared.
    void Stop();
    // Forgets what was emitted: particles and their quads go, the playback time goes back to 0.
    void Clear();
    // Plays from the beginning, whether it was playing or not.
    void Restart();

    bool IsPlaying() const { return _playing; }
    // Seconds into the current cycle.
    float PlaybackTime() const { return _playbackTime; }
    float Duration() const { return _duration; }
    bool Loop() const { return _loop; }

    const ParticleSettings& Settings() const { return _settings; }
    // The texture-sheet frame new quads show, as a fraction of the sheet's frames.
    float StartFrame() const { return _settings.startFrame; }
    void SetStartFrame(float fraction) { _settings.startFrame = fraction; }
    std::span<const Particle> Particles() const { return _particles.Alive(); }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    void Emit(float deltaTime);
    void AdvanceTime(float deltaTime);
    void WriteMesh();

    float _duration = 1.0f;  // seconds of one cycle
    bool _loop = false;
    ParticleSettings _settings;
    bool _playing = false;
    bool _burstDue = false;
    float _playbackTime = 0;
    float _rateCarry = 0;  // the part of a particle the rate owes
    ParticleBuffer _particles;
    ParticleBuffer::RandomSource _random;
    Handle<MeshRenderer> _renderer;
    bool _meshEmpty = true;
};

}  // namespace Platform
