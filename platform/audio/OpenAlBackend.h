#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Platform {

class OpenAlDevice;

// Sound through OpenAL Soft: a 2D voice plays unpositioned, a spatial one at its place with
// linear, clamped roll-off, heard from the listener.
class OpenAlBackend : public AudioBackend {
public:
    // The default output device; null, with a warning, when none opens.
    static std::unique_ptr<OpenAlBackend> Open();
    // Mixes into memory instead, through RenderSamples: stereo floats at the sample rate,
    // without HRTF or limiter. Null, with a warning, when the loopback device is unavailable.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate);
    ~OpenAlBackend() override;

    std::unique_ptr<AudioVoice> CreateVoice() override;
    void SetListener(const Listener& listener) override;
    void SetListenerActive(bool active) override;

    // Loopback only: the next `frames` frames of the mix, left and right interleaved.
    std::vector<float> RenderSamples(int frames);

private:
    explicit OpenAlBackend(std::shared_ptr<OpenAlDevice> device);

    // Voices share it, so it closes after the last of them.
    std::shared_ptr<OpenAlDevice> _device;
};

}  // namespace Platform
