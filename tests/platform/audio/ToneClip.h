#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AudioClipData.h"
#include "platform/audio/AudioClip.h"

namespace Platform::Testing {

// A clip of a sine at `frequency` Hz with the amplitude 0.5, as the WAV bytes a bundle holds.
inline std::shared_ptr<AudioClipData> ToneClip(std::string name, float seconds,
                                               int sampleRate = 8000, float frequency = 440) {
    std::vector<std::int16_t> samples(std::size_t(seconds * float(sampleRate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float phase = 6.2831853f * frequency * float(i) / float(sampleRate);
        samples[i] = std::int16_t(std::lround(16383 * std::sin(phase)));
    }
    const AudioClip clip(name, 1, sampleRate, std::move(samples));
    return std::make_shared<AudioClipData>(std::move(name), AudioClipData::Format::Wav,
                                           clip.Encode(AudioClipData::Format::Wav));
}

}  // namespace Platform::Testing
