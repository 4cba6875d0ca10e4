/*
 * Runs the effect's clock and connects its particle buffer to a mesh. OnCreate prepares the
 * buffer, the random source and the renderer; OnUpdate moves the live particles and then emits new
 * ones; OnLateUpdate writes the quads. Play and Stop only set state, so emission itself happens in
 * the next OnUpdate.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>
#include <glm/matrix.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleQuads.h"

namespace Platform {

void ParticleEffect::Play() {
    if (!_playing) {
        _playing = true;
        _burstDue = true;
        _playbackTime = 0;
        _rateCarry = 0;
    }
}

void ParticleEffect::Stop() {
    _playing = false;
    _burstDue = false;
}

void ParticleEffect::Clear() {
    _playbackTime = 0;
    _particles.Clear();
    WriteMesh();
}

void ParticleEffect::Restart() {
    // Play ignores a running effect, so it has to be stopped first. Live particles stay.
    Stop();
    Play();
}

void ParticleEffect::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_duration", _duration);
    visitor.Field("_loop", _loop);
    _settings.VisitFields(visitor);
}

void ParticleEffect::OnCreate() {
    _particles.Reserve(_settings.maxParticles);
    // A nonzero seed makes the random sequence repeatable; 0 picks a new one for each effect.
    const int seed = _settings.randomSeed != 0 ? _settings.randomSeed : Random::Int(1, 1 << 30);
    _random.seed(static_cast<unsigned>(seed));
    _renderer = Object().GetComponent<MeshRenderer>();
    if (_renderer) {
        _renderer->GetMesh().MarkDynamic();
    }
}

void ParticleEffect::OnUpdate() {
    const float deltaTime = Time().deltaTime;
    // Start speed and size grow with the object's scale, so gravity does too: at scale 2 it pulls
    // twice as hard.
    const float scale = ScaleOf(GetTransform().LocalToWorldMatrix());
    // Stepping comes before emitting, so new particles are first drawn at age 0 where they
    // started.
    _particles.Step(deltaTime, _settings.gravity * scale, _settings.drag);
    if (_playing) {
        Emit(deltaTime);
        AdvanceTime(deltaTime);
    }
}

void ParticleEffect::OnLateUpdate() {
    // When the last particle dies, one more write empties the mesh; after that an idle effect
    // skips the work.
    if (!_meshEmpty || !_particles.Alive().empty()) {
        WriteMesh();
    }
}

void ParticleEffect::OnDisable() {
    Stop();
    Clear();
}

void ParticleEffect::Emit(float deltaTime) {
    int count = 0;
    if (_burstDue) {
        _burstDue = false;
        count += _settings.burstCount;
    }
    // A rate of 10 over 0.25 s gives 2.5: two particles now and 0.5 carried, so the next such
    // frame emits three.
    _rateCarry += _settings.emissionRate * deltaTime;
    const float whole = std::floor(_rateCarry);
    _rateCarry -= whole;
    count += static_cast<int>(whole);
    if (count > 0) {
        _particles.Emit(count, _settings, GetTransform().LocalToWorldMatrix(), _random);
    }
}

void ParticleEffect::AdvanceTime(float deltaTime) {
    _playbackTime += deltaTime;
    if (_playbackTime < _duration) {
        return;
    }
    if (_loop && _duration > 0) {
        // The overshoot is kept, so 1.25 s into a 1 s cycle continues at 0.25. Emit has already
        // run in this update, so the new burst comes with the next one, and a frame spanning
        // several cycles still gives one burst.
        _playbackTime = std::fmod(_playbackTime, _duration);
        _burstDue = true;
    } else {
        _playbackTime = _duration;
        _playing = false;
    }
}

void ParticleEffect::WriteMesh() {
    if (!_renderer) {
        return;
    }
    QuadFrame frame;
    // Particles are in world space but the mesh belongs to the object, so the inverse matrix takes
    // them back.
    frame.worldToObject = glm::inverse(GetTransform().LocalToWorldMatrix());
    const Camera* camera = Camera::Main();
    // A main camera of another engine is ignored, and the frame keeps its default axes.
    if (camera != nullptr && &camera->GetEngine() == &GetEngine()) {
        frame.right = camera->GetTransform().Right();
        frame.up = camera->GetTransform().Up();
    }
    WriteParticleQuads(_particles.Alive(), _settings, frame, _renderer->GetMesh());
    _meshEmpty = _particles.Alive().empty();
}

}  // namespace Platform
