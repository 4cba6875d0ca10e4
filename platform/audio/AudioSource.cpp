/*
 * Holds a sound's settings on a component and passes them to a backend voice that is created the
 * first time one is needed. Setters store the raw value and leave range checks to Apply, which
 * also forwards the result to an existing voice. Late updates move a positioned voice with its
 * object and advance its clock.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"

namespace Platform {

namespace {

// From here up a source counts as positioned.
constexpr float SpatialFrom = 0.5f;

}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(std::shared_ptr<AudioClipData> clip) {
    _clip = std::move(clip);
    Voice().SetClip(AudioClip::Of(_clip));
}

void AudioSource::SetVolume(float volume) {
    _settings.volume = volume;
    Apply();
}

void AudioSource::SetPitch(float pitch) {
    _settings.pitch = pitch;
    Apply();
}

void AudioSource::SetLoop(bool loop) {
    _settings.loop = loop;
    Apply();
}

void AudioSource::SetMute(bool mute) {
    _settings.mute = mute;
    Apply();
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = blend;
    Apply();
}

void AudioSource::SetMinDistance(float distance) {
    _settings.minDistance = distance;
    Apply();
}

void AudioSource::SetMaxDistance(float distance) {
    _settings.maxDistance = distance;
    Apply();
}

void AudioSource::Play() {
    // Late updates refresh the position of spatial sources alone, and only once a voice exists, so
    // the stored one may be stale here.
    _settings.position = GetTransform().Position();
    Apply();
    Voice().Play();
}

void AudioSource::Pause() {
    Voice().Pause();
}

void AudioSource::UnPause() {
    Voice().UnPause();
}

void AudioSource::Stop() {
    Voice().Stop();
}

bool AudioSource::IsPlaying() const {
    return _voice != nullptr && _voice->IsPlaying();
}

float AudioSource::PlaybackTime() const {
    return _voice != nullptr ? _voice->PlaybackTime() : 0.0f;
}

void AudioSource::SetPlaybackTime(float seconds) {
    Voice().SetPlaybackTime(seconds);
}

void AudioSource::VisitFields(FieldVisitor& visitor) {
    // The visitor works on a copy, so _clip still holds the old clip for the comparison below.
    std::shared_ptr<AudioClipData> clip = _clip;
    visitor.Field("_clip", clip);
    visitor.Field("_volume", _settings.volume);
    visitor.Field("_pitch", _settings.pitch);
    visitor.Field("_loop", _settings.loop);
    visitor.Field("_mute", _settings.mute);
    visitor.Field("_spatialBlend", _spatialBlend);
    visitor.Field("_minDistance", _settings.minDistance);
    visitor.Field("_maxDistance", _settings.maxDistance);
    // The visitor may have written values that are out of range, so they pass through the same
    // clamping as the setters.
    Apply();
    // SetClip stops the voice, so an unchanged clip must not go through it; otherwise visiting the
    // fields would cut off a playing sound.
    if (clip != _clip) {
        SetClip(std::move(clip));
    }
}

void AudioSource::OnLateUpdate() {
    if (_voice == nullptr) {
        return;
    }
    // The voice hears of a move only when the position differs from the last one sent.
    if (_settings.spatial && GetTransform().Position() != _settings.position) {
        _settings.position = GetTransform().Position();
        _voice->Apply(_settings);
    }
    // Sound runs on while the game is paused or slowed.
    _voice->Advance(Time().unscaledDeltaTime);
}

void AudioSource::OnDisable() {
    if (_voice != nullptr) {
        _voice->Stop();
    }
}

// Creates the voice from the backend installed at that moment and keeps it from then on. A new
// voice starts with default settings, so the stored ones are applied before anyone uses it.
AudioVoice& AudioSource::Voice() const {
    if (_voice == nullptr) {
        _voice = AudioSystem::Backend().CreateVoice();
        _voice->Apply(_settings);
    }
    return *_voice;
}

// Keeps the settings in range and gives them to the voice, if there is one yet.
void AudioSource::Apply() {
    _settings.volume = std::clamp(_settings.volume, 0.0f, 1.0f);
    _settings.pitch = std::max(_settings.pitch, 0.0f);
    _spatialBlend = std::clamp(_spatialBlend, 0.0f, 1.0f);
    // A blend of 0.5 makes the voice spatial and 0.49 leaves it 2D; there is no mix in between.
    _settings.spatial = _spatialBlend >= SpatialFrom;
    _settings.minDistance = std::max(_settings.minDistance, 0.0f);
    // Runs after the minimum is clamped, so the maximum never ends up below it: a minimum of 10
    // with a maximum of 5 gives 10 for both.
    _settings.maxDistance = std::max(_settings.maxDistance, _settings.minDistance);
    if (_voice != nullptr) {
        _voice->Apply(_settings);
    }
}

}  // namespace Platform
