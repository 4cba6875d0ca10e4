#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Platform {

// The still encoded bytes of a sound file; the audio back end decodes them.
class AudioClipData : public Asset {
public:
    enum class Format { Wav, Ogg };

    AudioClipData(std::string name, Format format, std::vector<std::uint8_t> bytes);

    // From the file's signature: "RIFF....WAVE" or "OggS"; nothing for anything else.
    static std::optional<Format> DetectFormat(std::span<const std::uint8_t> bytes);

    Format FileFormat() const { return _format; }
    std::span<const std::uint8_t> Bytes() const { return _bytes; }

private:
    Format _format;
    std::vector<std::uint8_t> _bytes;
};

}  // namespace Platform
