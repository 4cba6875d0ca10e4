#include "platform/render/ParticleEffect.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"

namespace Platform {

void ParticleEffect::Play() {
    if (!_playing) {
        _playing = true;
        _playbackTime = 0;
    }
}

void ParticleEffect::Stop() {
    _playing = false;
}

void ParticleEffect::Clear() {
    _playbackTime = 0;
}

void ParticleEffect::Restart() {
    Stop();
    Play();
}

void ParticleEffect::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_duration", _duration);
    visitor.Field("_loop", _loop);
}

void ParticleEffect::OnUpdate() {
    if (!_playing) {
        return;
    }
    _playbackTime += Time().deltaTime;
    if (_playbackTime < _duration) {
        return;
    }
    if (_loop && _duration > 0) {
        _playbackTime = std::fmod(_playbackTime, _duration);
    } else {
        _playbackTime = _duration;
        _playing = false;
    }
}

void ParticleEffect::OnDisable() {
    Stop();
    Clear();
}

}  // namespace Platform
