/*
 * Holds a sound file's bytes as they came and tells WAV from OGG by the first bytes alone, without
 * looking at the rest.
 */
#include "platform/assets/AudioClipData.h"

#include <algorithm>
#include <string_view>

namespace Platform {

namespace {

// The size is compared first, so a file shorter than the signature gives false and is not read
// past its end.
bool HasAt(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view text) {
    return bytes.size() >= offset + text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + offset,
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

}  // namespace

AudioClipData::AudioClipData(std::string name, Format format, std::vector<std::uint8_t> bytes)
    : Asset(std::move(name)), _format(format), _bytes(std::move(bytes)) {}

std::optional<AudioClipData::Format> AudioClipData::DetectFormat(
    std::span<const std::uint8_t> bytes) {
    // Bytes 4 to 7 may hold anything, so a WAV needs at least 8 + 4 = 12 bytes to match.
    if (HasAt(bytes, 0, "RIFF") && HasAt(bytes, 8, "WAVE")) {
        return Format::Wav;
    }
    if (HasAt(bytes, 0, "OggS")) {
        return Format::Ogg;
    }
    return std::nullopt;
}

}  // namespace Platform
