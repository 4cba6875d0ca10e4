/*
 * Takes generated samples through encoding to bytes and back through decoding, and tests how
 * AudioClip::Of shares its results. Ramps go into Encode, the bytes are wrapped in an
 * AudioClipData, and Decode must return the same shape and nearly the same samples. The later
 * tests call Of repeatedly to show that a decoded clip belongs to one data object and that a
 * failure is reported once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/AudioClipData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/ToneClip.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

using Format = AudioClipData::Format;

// Two channels that differ: a rising ramp on the left, a falling one on the right.
std::vector<std::int16_t> Ramps(int channels, int frames) {
    std::vector<std::int16_t> samples;
    for (int frame = 0; frame < frames; ++frame) {
        // A sawtooth: frame 0 gives -10000 (right channel 5000), frame 540 gives 9980, and frame
        // 541 wraps to -9983.
        const int value = (frame * 37) % 20000 - 10000;
        samples.push_back(std::int16_t(value));
        if (channels == 2) {
            samples.push_back(std::int16_t(-value / 2));
        }
    }
    return samples;
}

double RmsDifference(std::span<const std::int16_t> a, std::span<const std::int16_t> b) {
    double sum = 0;
    // The length comes from `a`, so `b` must be at least as long, and an empty `a` would divide
    // zero by zero.
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::pow(double(a[i]) - double(b[i]), 2);
    }
    return std::sqrt(sum / double(a.size()));
}

TEST(AudioClipTest, DecodesWhatItEncodesInBothFormats) {
    struct Case {
        Format format;
        int channels;
        int sampleRate;
        double tolerance;  // RMS sample error
    };
    const Case cases[] = {
        {Format::Wav, 1, 8000, 0},
        {Format::Wav, 2, 22050, 0},
        {Format::Ogg, 1, 44100, 1500},
        {Format::Ogg, 2, 48000, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.format == Format::Wav ? "wav" : "ogg") << " "
                                        << c.channels << " ch " << c.sampleRate << " Hz");
        // Half a second; the rates are even, so the length is exactly 0.5 s, for example 11025
        // frames at 22050 Hz.
        const int frames = c.sampleRate / 2;
        const AudioClip original("clip", c.channels, c.sampleRate, Ramps(c.channels, frames));
        std::vector<std::uint8_t> bytes = original.Encode(c.format);
        // Must come before the bytes are moved into the clip data below.
        ASSERT_EQ(AudioClipData::DetectFormat(bytes), c.format);

        const auto decoded = AudioClip::Decode(AudioClipData("step", c.format, std::move(bytes)));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->Name(), "step");
        EXPECT_EQ(decoded->Channels(), c.channels);
        EXPECT_EQ(decoded->SampleRate(), c.sampleRate);
        // Fatal on a mismatch, because the sample comparison below indexes both clips by one
        // length.
        ASSERT_EQ(decoded->Frames(), std::size_t(frames));
        EXPECT_FLOAT_EQ(decoded->Length(), 0.5f);
        EXPECT_LE(RmsDifference(decoded->Samples(), original.Samples()), c.tolerance);
    }
}

TEST(AudioClipTest, RefusesWhatIsNoMonoOrStereoSoundWithOneWarning) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const AudioClip surround("surround", 3, 8000, std::vector<std::int16_t>(300, 100));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    const std::string junk = std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20);
    const Case cases[] = {
        {"broken", {junk.begin(), junk.end()}},
        {"surround", surround.Encode(Format::Wav)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both calls below get this same object, so the second one meets data that has already
        // failed.
        const auto data = std::make_shared<AudioClipData>(c.name, Format::Wav, c.bytes);
        const LogCapture log;
        EXPECT_EQ(AudioClip::Of(data), nullptr);
        EXPECT_EQ(AudioClip::Of(data), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("\"") + c.name + "\""), 1);
    }
}

TEST(AudioClipTest, DecodesEachClipDataOnce) {
    const auto first = Testing::ToneClip("first", 0.1f);
    // Same name and bytes in another object: sharing goes by the data object, not by its content.
    const auto twin = std::make_shared<AudioClipData>(
        "first", Format::Wav,
        std::vector<std::uint8_t>(first->Bytes().begin(), first->Bytes().end()));

    const auto decoded = AudioClip::Of(first);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(AudioClip::Of(first), decoded);
    EXPECT_NE(AudioClip::Of(twin), decoded);
    EXPECT_EQ(AudioClip::Of(nullptr), nullptr);
}

}  // namespace
}  // namespace Platform
