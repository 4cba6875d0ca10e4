#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <map>
#include <memory>
#include <vector>

namespace Platform {

class AudioClip;

// An OpenAL device with its one context, and a buffer for every clip its voices play.
class OpenAlDevice {
public:
    // Takes both; `render` is the loopback device's mixer, null for an output device.
    OpenAlDevice(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render);
    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    // Makes the context current; every AL call on this device's objects comes after it.
    void Bind() const;
    // The buffer of the clip's samples, made once per clip and deleted after the clip.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    // Loopback only: stereo float frames of the mix; empty for an output device.
    std::vector<float> Render(int frames);

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    void DeleteBuffersOfGoneClips();

    ALCdevice* _device;
    ALCcontext* _context;
    LPALCRENDERSAMPLESSOFT _render;
    std::map<const AudioClip*, Buffer> _buffers;
};

}  // namespace Platform
