/*
 * Drives one OpenAL source as a voice. Calls bind the shared device's context before they touch
 * the source, and the playback state is read back from OpenAL instead of being tracked here. The
 * voice holds its clip, which keeps the clip's cached buffer from being deleted while the source
 * uses it.
 */
#include "platform/audio/OpenAlVoice.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/OpenAlDevice.h"

namespace Platform {

namespace {

// OpenAL refuses a pitch of 0.
constexpr float MinPitch = 0.001f;

void SetPosition(ALuint source, const glm::vec3& position) {
    alSource3f(source, AL_POSITION, position.x, position.y, -position.z);
}

}  // namespace

std::unique_ptr<OpenAlVoice> OpenAlVoice::Create(std::shared_ptr<OpenAlDevice> device) {
    device->Bind();
    // Clears any earlier error, so the check below reports on alGenSources alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        return nullptr;
    }
    return std::unique_ptr<OpenAlVoice>(new OpenAlVoice(std::move(device), source));
}

OpenAlVoice::OpenAlVoice(std::shared_ptr<OpenAlDevice> device, ALuint source)
    : _device(std::move(device)), _source(source) {}

// The source is deleted before the members release the clip and the device, so its buffer and
// context still exist at this point.
OpenAlVoice::~OpenAlVoice() {
    _device->Bind();
    alSourceStop(_source);
    alDeleteSources(1, &_source);
}

void OpenAlVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
    _device->Bind();
    // OpenAL refuses to change the buffer of a playing or paused source.
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, clip ? ALint(_device->BufferFor(clip)) : 0);
    // Assigned last, so the old clip stays alive while BufferFor clears out buffers of destroyed
    // clips; its buffer is no longer attached once it is released.
    _clip = std::move(clip);
}

void OpenAlVoice::Apply(const Settings& settings) {
    _device->Bind();
    alSourcef(_source, AL_GAIN, settings.mute ? 0.0f : settings.volume);
    alSourcef(_source, AL_PITCH, std::max(settings.pitch, MinPitch));
    alSourcei(_source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    // Both branches set the relative flag, position and roll-off, so a voice can switch between 2D
    // and spatial at any time. With a minimum of 1, a maximum of 500 and roll-off 1, a source at
    // distance 250.5 is heard at half gain.
    if (settings.spatial) {
        alSourcei(_source, AL_SOURCE_RELATIVE, AL_FALSE);
        SetPosition(_source, settings.position);
        alSourcef(_source, AL_REFERENCE_DISTANCE, settings.minDistance);
        alSourcef(_source, AL_MAX_DISTANCE, settings.maxDistance);
        alSourcef(_source, AL_ROLLOFF_FACTOR, 1);
    } else {
        // At the listener, where distance and direction play no part.
        alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
        SetPosition(_source, glm::vec3(0.0f));
        alSourcef(_source, AL_ROLLOFF_FACTOR, 0);
    }
}

void OpenAlVoice::Play() {
    if (_clip == nullptr) {
        return;
    }
    _device->Bind();
    // alSourcePlay alone would resume a paused source where it stopped; rewinding first makes it
    // start from the beginning.
    alSourceRewind(_source);
    alSourcePlay(_source);
}

void OpenAlVoice::Pause() {
    _device->Bind();
    if (State() == AL_PLAYING) {
        alSourcePause(_source);
    }
}

void OpenAlVoice::UnPause() {
    _device->Bind();
    // alSourcePlay would start a stopped source and restart a playing one, so it runs for a paused
    // source only.
    if (State() == AL_PAUSED) {
        alSourcePlay(_source);
    }
}

void OpenAlVoice::Stop() {
    _device->Bind();
    alSourceStop(_source);
}

bool OpenAlVoice::IsPlaying() const {
    _device->Bind();
    return State() == AL_PLAYING;
}

float OpenAlVoice::PlaybackTime() const {
    _device->Bind();
    ALfloat seconds = 0;
    alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlVoice::SetPlaybackTime(float seconds) {
    if (_clip == nullptr) {
        return;
    }
    _device->Bind();
    alSourcef(_source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, _clip->Length()));
}

// Does not bind the context itself; callers must do so first.
ALint OpenAlVoice::State() const {
    ALint state = AL_INITIAL;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace Platform
