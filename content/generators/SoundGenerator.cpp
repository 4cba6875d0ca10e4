// tarrowind_sndgen: synthesises the game's sound clips from the seeds and parameters of a sound
// list (noise bursts, tone sequences, melodies) and writes them as 16-bit mono WAV files. The
// same list gives the same bytes.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "PixelNoise.h"
#include "platform/audio/AudioClip.h"

namespace Tarrowind::Content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Samples = std::vector<float>;

constexpr float TwoPi = 6.2831853f;
// Seconds over which a sound that does not loop fades out, so that it ends without a click.
constexpr float EndFade = 0.005f;

struct Options {
    fs::path sounds;
    fs::path out;
};

// Seeded random numbers from the pixel noise's integer hash.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : _noise(seed) {}

    // 0..1.
    float Next() { return _noise.Value(_count++, 0); }
    // -1..1.
    float Signed() { return Next() * 2 - 1; }
    // 0..count - 1.
    int Below(int count) { return std::min(int(Next() * float(count)), count - 1); }

private:
    PixelNoise _noise;
    int _count = 0;
};

// Rises linearly over `attack` seconds, then decays exponentially with the time constant
// `decay` (0: holds).
float Envelope(float t, float attack, float decay) {
    if (t < attack) {
        return t / attack;
    }
    return decay > 0 ? std::exp(-(t - attack) / decay) : 1.0f;
}

float EndFadeAt(float t, float duration) {
    return std::clamp((duration - t) / EndFade, 0.0f, 1.0f);
}

float Wave(const std::string& shape, float phase) {
    const float s = std::sin(phase);
    if (shape == "square") {
        return s >= 0 ? 0.6f : -0.6f;
    }
    if (shape == "triangle") {
        return std::asin(s) * (2 / 3.1415927f);
    }
    return s;
}

// Blends the `overlap` samples after the loop's end into its start, so that it loops without a
// seam, and drops them.
void CloseLoop(Samples& samples, std::size_t overlap) {
    const std::size_t length = samples.size() - overlap;
    for (std::size_t i = 0; i < overlap; ++i) {
        const float start = float(i) / float(overlap);
        samples[i] = samples[i] * start + samples[length + i] * (1 - start);
    }
    samples.resize(length);
}

// Filtered noise mixed with a sine sweeping from sweep[0] to sweep[1] Hz ("body" 0..1), under
// an envelope; "wobble" Hz modulates the loudness; a looping sound has no envelope.
Samples NoiseSound(const json& sound, int rate) {
    const float duration = sound.at("duration");
    const float cutoff = sound.value("cutoff", 4000.0f);
    const float body = sound.value("body", 0.0f);
    const std::vector<float> sweep = sound.value("sweep", std::vector<float>{100, 100});
    const float wobble = sound.value("wobble", 0.0f);
    const bool loop = sound.value("loop", false);
    const float attack = sound.value("attack", 0.002f);
    const float decay = sound.value("decay", 0.0f);
    Dice dice(sound.at("seed").get<std::uint32_t>());
    // One-pole low-pass.
    const float smoothing = 1 - std::exp(-TwoPi * cutoff / float(rate));
    float filtered = 0;
    float phase = 0;
    const std::size_t length = std::size_t(duration * float(rate));
    const std::size_t overlap = loop ? length / 10 : 0;
    Samples samples(length + overlap);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = float(i) / float(rate);
        filtered += smoothing * (dice.Signed() - filtered);
        phase +=
            TwoPi * (sweep[0] + (sweep[1] - sweep[0]) * std::min(t / duration, 1.0f)) / float(rate);
        float value = (1 - body) * filtered * 2 + body * std::sin(phase);
        if (wobble > 0) {
            value *= 0.7f + 0.3f * std::sin(TwoPi * wobble * t);
        }
        if (!loop) {
            value *= Envelope(t, attack, decay) * EndFadeAt(t, duration);
        }
        samples[i] = value;
    }
    if (loop) {
        CloseLoop(samples, overlap);
    }
    return samples;
}

// Notes one after another, each "noteLength" seconds of the wave under its own envelope.
Samples ToneSound(const json& sound, int rate) {
    const float noteLength = sound.at("noteLength");
    const std::string shape = sound.value("wave", "sine");
    const float attack = sound.value("attack", 0.005f);
    const float decay = sound.value("decay", 0.0f);
    const std::size_t noteSamples = std::size_t(noteLength * float(rate));
    Samples samples;
    for (const float frequency : sound.at("notes").get<std::vector<float>>()) {
        for (std::size_t i = 0; i < noteSamples; ++i) {
            const float t = float(i) / float(rate);
            samples.push_back(Wave(shape, TwoPi * frequency * t) * Envelope(t, attack, decay) *
                              EndFadeAt(t, noteLength));
        }
    }
    return samples;
}

// Adds a plucked note of `seconds` at `start` (seconds); the tail wraps to the beginning, so
// the whole piece loops without a seam.
void AddNote(Samples& samples, int rate, float start, float frequency, float seconds,
             float loudness, bool bright) {
    const std::size_t first = std::size_t(start * float(rate));
    const std::size_t count = std::size_t(seconds * 2.5f * float(rate));
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / float(rate);
        const float phase = TwoPi * frequency * t;
        const float tone =
            bright ? std::sin(phase) + 0.3f * std::sin(2 * phase) + 0.1f * std::sin(3 * phase)
                   : std::sin(phase);
        samples[(first + i) % samples.size()] += loudness * tone * Envelope(t, 0.01f, seconds);
    }
}

// A generated tune: a melody walking the scale one beat or half beat at a time over a bass
// that follows "progression" (scale degrees, one per bar).
Samples Melody(const json& sound, int rate) {
    const float beat = 60.0f / sound.at("tempo").get<float>();
    const int bars = sound.at("bars");
    const float root = sound.at("root");
    const std::vector<int> scale = sound.at("scale");
    const std::vector<int> progression = sound.at("progression");
    Dice dice(sound.at("seed").get<std::uint32_t>());
    const int degrees = int(scale.size()) * 2;
    const auto frequency = [&](int degree) {
        const int size = int(scale.size());
        const int semitones = scale[std::size_t(degree % size)] + 12 * (degree / size);
        return root * std::exp2(float(semitones) / 12.0f);
    };
    Samples samples(std::size_t(float(bars * 4) * beat * float(rate)));
    int degree = int(scale.size());
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = progression[std::size_t(bar) % progression.size()];
        for (const int beatOfBar : {0, 2}) {
            AddNote(samples, rate, float(bar * 4 + beatOfBar) * beat, frequency(chord) / 4,
                    beat * 1.5f, 0.45f, false);
        }
        for (int b = 0; b < 4; ++b) {
            const float start = float(bar * 4 + b) * beat;
            const int parts = dice.Next() < 0.3f ? 2 : 1;
            for (int part = 0; part < parts; ++part) {
                degree = std::clamp(degree + dice.Below(5) - 2, 0, degrees - 1);
                if (dice.Next() >= 0.12f) {
                    AddNote(samples, rate, start + float(part) * beat / float(parts),
                            frequency(degree), beat * 0.45f, 0.3f, true);
                }
            }
        }
    }
    return samples;
}

std::vector<std::int16_t> ToPcm(const Samples& samples, float peak) {
    float loudest = 0;
    for (const float value : samples) {
        loudest = std::max(loudest, std::abs(value));
    }
    const float scale = loudest > 0 ? peak / loudest : 0.0f;
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (const float value : samples) {
        pcm.push_back(std::int16_t(std::lround(value * scale * 32767.0f)));
    }
    return pcm;
}

Samples Synthesise(const json& sound, int rate) {
    const std::string kind = sound.at("kind");
    if (kind == "noise") {
        return NoiseSound(sound, rate);
    }
    if (kind == "tones") {
        return ToneSound(sound, rate);
    }
    if (kind == "melody") {
        return Melody(sound, rate);
    }
    throw std::runtime_error(fmt::format("unknown sound kind \"{}\"", kind));
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) {
        throw std::runtime_error(fmt::format("cannot write {}", path.string()));
    }
}

void Generate(const Options& options) {
    std::ifstream file(options.sounds);
    if (!file) {
        throw std::runtime_error(fmt::format("cannot read {}", options.sounds.string()));
    }
    const json list = json::parse(file);
    const int rate = list.at("sampleRate");
    for (const json& sound : list.at("sounds")) {
        const std::string name = sound.at("name");
        try {
            const Platform::AudioClip clip(
                name, 1, rate, ToPcm(Synthesise(sound, rate), sound.value("peak", 0.8f)));
            WriteFile(options.out / (name + ".wav"),
                      clip.Encode(Platform::AudioClipData::Format::Wav));
        } catch (const json::exception& e) {
            throw std::runtime_error(fmt::format("sound \"{}\": {}", name, e.what()));
        }
    }
}

}  // namespace
}  // namespace Tarrowind::Content

int main(int argc, char** argv) {
    Tarrowind::Content::Options options;
    CLI::App app("Synthesises the game's sound clips as WAV files");
    app.add_option("--sounds", options.sounds, "The sound list JSON (seeds and parameters)")
        ->required();
    app.add_option("--out", options.out, "The folder to write the WAV files into")->required();
    CLI11_PARSE(app, argc, argv);
    try {
        std::filesystem::create_directories(options.out);
        Tarrowind::Content::Generate(options);
    } catch (const std::exception& e) {
        fmt::print(stderr, "tarrowind_sndgen: {}\n", e.what());
        return 1;
    }
    return 0;
}
