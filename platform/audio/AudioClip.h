#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/AudioClipData.h"

namespace Platform {

// A sound decoded to 16-bit PCM, mono or stereo, samples interleaved.
class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    // Null, with a warning naming the clip, when the bytes are no readable mono or stereo sound.
    static std::shared_ptr<const AudioClip> Decode(const AudioClipData& data);
    // The clip of `data`, decoded once while `data` lives; null as Decode. Main thread only.
    static std::shared_ptr<const AudioClip> Of(const std::shared_ptr<const AudioClipData>& data);

    // The file's bytes in the format (16-bit PCM for WAV, Vorbis for OGG).
    std::vector<std::uint8_t> Encode(AudioClipData::Format format) const;

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    std::size_t Frames() const { return _samples.size() / _channels; }
    // Seconds.
    float Length() const { return float(Frames()) / float(_sampleRate); }
    std::span<const std::int16_t> Samples() const { return _samples; }

private:
    std::string _name;
    int _channels;
    int _sampleRate;
    std::vector<std::int16_t> _samples;
};

}  // namespace Platform
