/*
 * Owns an OpenAL device and its context, and caches one sample buffer per clip. The cache is keyed
 * by the clip's address and holds weak references, so it keeps no clip alive; buffers of destroyed
 * clips are deleted when the next new buffer is made, or with the device.
 */
#include "platform/audio/OpenAlDevice.h"

#include "platform/audio/AudioClip.h"

namespace Platform {

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render)
    : _device(device), _context(context), _render(render) {
    // The distance model is state of the context, so the context must be current first.
    Bind();
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
}

OpenAlDevice::~OpenAlDevice() {
    Bind();
    for (const auto& [clip, buffer] : _buffers) {
        alDeleteBuffers(1, &buffer.id);
    }
    // A context must not be current when it is destroyed, and the device can close only after its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

void OpenAlDevice::Bind() const {
    if (alcGetCurrentContext() != _context) {
        alcMakeContextCurrent(_context);
    }
}

ALuint OpenAlDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // A new clip can get the address of a destroyed one. Comparing the locked weak reference tells
    // them apart, so a stale buffer is not reused.
    if (auto found = _buffers.find(clip.get());
        found != _buffers.end() && found->second.clip.lock() == clip) {
        return found->second.id;
    }
    // Must come before the insertion below: it drops an old entry under the same address, whose
    // buffer id would otherwise be overwritten and leaked.
    DeleteBuffersOfGoneClips();
    Bind();
    Buffer& buffer = _buffers[clip.get()];
    buffer.clip = clip;
    alGenBuffers(1, &buffer.id);
    const auto samples = clip->Samples();
    alBufferData(buffer.id, clip->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                 samples.data(), ALsizei(samples.size_bytes()), clip->SampleRate());
    return buffer.id;
}

std::vector<float> OpenAlDevice::Render(int frames) {
    if (_render == nullptr) {
        return {};
    }
    // Two floats per frame for stereo, so 480 frames need 960 floats.
    std::vector<float> mix(std::size_t(frames) * 2);
    _render(_device, mix.data(), frames);
    return mix;
}

void OpenAlDevice::DeleteBuffersOfGoneClips() {
    Bind();
    std::erase_if(_buffers, [](const auto& entry) {
        if (!entry.second.clip.expired()) {
            return false;
        }
        alDeleteBuffers(1, &entry.second.id);
        return true;
    });
}

}  // namespace Platform
