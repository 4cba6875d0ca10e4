/*
 * Converts between encoded sound files and 16-bit samples, with libsndfile working on memory
 * instead of disk. Decode and Encode each put a MemoryFile behind the library's callbacks; Decode
 * fills it with the clip's bytes, and Encode starts empty and takes what the library wrote. Of
 * puts a cache in front of Decode, shared by the whole process and not locked.
 */
#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/core/Log.h"

namespace Platform {

namespace {

// A sound file in memory, read and written by libsndfile through its virtual I/O.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    sf_count_t position = 0;

    // libsndfile hands back the pointer given to sf_open_virtual, which is a MemoryFile in both
    // callers.
    static MemoryFile& Of(void* file) { return *static_cast<MemoryFile*>(file); }

    static sf_count_t Length(void* file) { return sf_count_t(Of(file).bytes.size()); }

    // A target before the start is clamped to 0, but one past the end is kept: a read there
    // returns 0 bytes, and a write fills the gap with zeros.
    static sf_count_t Seek(sf_count_t offset, int whence, void* file) {
        MemoryFile& self = Of(file);
        const sf_count_t base = whence == SEEK_CUR   ? self.position
                                : whence == SEEK_END ? Length(file)
                                                     : 0;
        self.position = std::max<sf_count_t>(0, base + offset);
        return self.position;
    }

    static sf_count_t Read(void* target, sf_count_t count, void* file) {
        MemoryFile& self = Of(file);
        const sf_count_t available = std::max<sf_count_t>(0, Length(file) - self.position);
        const sf_count_t read = std::min(count, available);
        if (read > 0) {
            std::memcpy(target, self.bytes.data() + self.position, std::size_t(read));
        }
        self.position += read;
        return read;
    }

    static sf_count_t Write(const void* source, sf_count_t count, void* file) {
        MemoryFile& self = Of(file);
        // Grows the file only when the write passes its end. With 12 bytes and the position at 10,
        // writing 4 resizes to 14; a write that stays inside overwrites in place and keeps the
        // length, as when a header is rewritten.
        const std::size_t end = std::size_t(self.position + count);
        if (end > self.bytes.size()) {
            self.bytes.resize(end);
        }
        std::memcpy(self.bytes.data() + self.position, source, std::size_t(count));
        self.position += count;
        return count;
    }

    static sf_count_t Tell(void* file) { return Of(file).position; }
};

SF_VIRTUAL_IO MemoryIo() {
    return {MemoryFile::Length, MemoryFile::Seek, MemoryFile::Read, MemoryFile::Write,
            MemoryFile::Tell};
}

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

int FileFormat(AudioClipData::Format format) {
    return format == AudioClipData::Format::Wav ? SF_FORMAT_WAV | SF_FORMAT_PCM_16
                                                : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
}

// The weak pointer lets the cache notice that the data is gone without keeping it alive; the clip
// itself is held strongly.
struct CachedClip {
    std::weak_ptr<const AudioClipData> data;
    std::shared_ptr<const AudioClip> clip;
};

std::map<const AudioClipData*, CachedClip>& ClipCache() {
    static std::map<const AudioClipData*, CachedClip> cache;
    return cache;
}

}  // namespace

// Channels and sample rate are stored unchecked and must not be zero, because Frames and Length
// divide by them.
AudioClip::AudioClip(std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _samples(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Decode(const AudioClipData& data) {
    // Copies the encoded bytes, since MemoryFile owns its buffer. `file` is declared before
    // `sound`, so the sound is closed while its callbacks still have a file to work on.
    MemoryFile file{{data.Bytes().begin(), data.Bytes().end()}};
    SF_VIRTUAL_IO io = MemoryIo();
    // Zeroed because libsndfile expects a format of 0 when it opens a file for reading.
    SF_INFO info{};
    const SoundFile sound(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (sound == nullptr) {
        // There is no handle after a failed open, so the null argument asks for the library's most
        // recent open error.
        Log::Warning("[Audio] Clip \"{}\" does not decode: {}", data.Name(), sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels != 1 && info.channels != 2) {
        Log::Warning("[Audio] Clip \"{}\" has {} channels; only mono and stereo play", data.Name(),
                     info.channels);
        return nullptr;
    }
    std::vector<std::int16_t> samples(std::size_t(info.frames * info.channels));
    const sf_count_t frames = sf_readf_short(sound.get(), samples.data(), info.frames);
    // Keeps only what was decoded: if a stereo file announces 1000 frames but yields 990, the 2000
    // samples shrink to 1980.
    samples.resize(std::size_t(frames * info.channels));
    return std::make_shared<const AudioClip>(data.Name(), info.channels, info.samplerate,
                                             std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Of(const std::shared_ptr<const AudioClipData>& data) {
    if (data == nullptr) {
        return nullptr;
    }
    auto& cache = ClipCache();
    // The address alone is not enough, because new data may be allocated where freed data was.
    // Comparing the locked pointer rejects such a stale entry.
    if (auto found = cache.find(data.get());
        found != cache.end() && found->second.data.lock() == data) {
        return found->second.clip;
    }
    // Expired entries are swept only on a miss, so a clip can stay cached for a while after its
    // data is gone.
    std::erase_if(cache, [](const auto& entry) { return entry.second.data.expired(); });
    // A clip that fails is remembered too, so that it warns once.
    CachedClip& entry = cache[data.get()];
    entry = {data, Decode(*data)};
    return entry.clip;
}

std::vector<std::uint8_t> AudioClip::Encode(AudioClipData::Format format) const {
    MemoryFile file;
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO info{};
    info.samplerate = _sampleRate;
    info.channels = _channels;
    info.format = FileFormat(format);
    {
        // The inner scope closes the sound before the bytes are taken, because closing is when
        // libsndfile finishes the file and its header.
        const SoundFile sound(sf_open_virtual(&io, SFM_WRITE, &info, &file));
        if (sound == nullptr) {
            throw std::runtime_error(
                fmt::format("cannot encode clip \"{}\": {}", _name, sf_strerror(nullptr)));
        }
        // The count is in frames, not samples: 2000 stereo samples are 1000 frames.
        sf_writef_short(sound.get(), _samples.data(), sf_count_t(Frames()));
    }
    // A member of a local is not moved implicitly on return, so without std::move the whole buffer
    // would be copied.
    return std::move(file.bytes);
}

}  // namespace Platform
