/*
 * Measures what the OpenAL backend really mixes, by rendering a loopback device into memory
 * instead of playing it. The fixture installs the backend first, then builds an engine with one
 * listener; a test sets up sources and Measure turns the rendered samples into a level for the
 * left and right channels. Most checks compare such a level with that of a reference source, so
 * they don't depend on the absolute output gain. A separate test starts the backend on an output
 * device and switches back to the null one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/ToneClip.h"
#include "platform/core/Engine.h"

namespace Platform {
namespace {

// Also the tone's own rate, so a period of 441 Hz is exactly 100 samples.
constexpr int SampleRate = 44100;

struct Levels {
    double left = 0;  // RMS
    double right = 0;
};

// Never probe the machine's sound devices.
void UseNullOutputDriver() {
    // OpenAL Soft reads this variable when it sets up its drivers, so it has to be set before a
    // device is opened; the 1 replaces a value already in the environment.
    setenv("ALSOFT_DRIVERS", "null", 1);
}

// The mix of the loopback device, heard by a listener at the origin facing +z, of a looping
// 441 Hz tone (an exact number of periods per loop).
class OpenAlLoopbackTest : public testing::Test {
protected:
    OpenAlLoopbackTest() {
        UseNullOutputDriver();
        auto backend = OpenAlBackend::OpenLoopback(SampleRate);
        // Taken before the move, since the audio system owns the backend from then on. It is null
        // if the device could not be opened, which is why the tests assert Opened() before they
        // measure.
        _backend = backend.get();
        AudioSystem::Install(std::move(backend));
        engine = std::make_unique<Engine>();
        listener = &engine->CreateObject("camera").AddComponent<AudioListener>();
    }
    ~OpenAlLoopbackTest() override {
        // The engine goes first, so its sources and listener are torn down while their backend
        // still exists.
        engine.reset();
        AudioSystem::Install(nullptr);
    }

    // A source at the position playing the tone with the settings the caller gives it.
    AudioSource& Source(const glm::vec3& position, float spatialBlend = 1) {
        SceneObject& object = engine->CreateObject("speaker");
        object.GetTransform().SetPosition(position);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.SetClip(tone);
        source.SetLoop(true);
        source.SetSpatialBlend(spatialBlend);
        return source;
    }

    // Plays the source alone and measures the mix after the gains have settled.
    Levels Measure(AudioSource& source) {
        source.Play();
        // Runs after Play, so that changes made to the listener or the source since the last frame
        // are in place before rendering.
        engine->RunFrame(0.02f);
        // This first stretch is thrown away, as gain changes are still fading in.
        _backend->RenderSamples(4096);
        const std::vector<float> mix = _backend->RenderSamples(8820);
        // The source stays in the engine, so without this it would be heard in the next
        // measurement too.
        source.Stop();
        Levels levels;
        // The samples are interleaved, left then right, so each step of two is one frame.
        for (std::size_t i = 0; i < mix.size(); i += 2) {
            levels.left += double(mix[i]) * mix[i];
            levels.right += double(mix[i + 1]) * mix[i + 1];
        }
        const double frames = double(mix.size() / 2);
        return {std::sqrt(levels.left / frames), std::sqrt(levels.right / frames)};
    }

    double Loudness(AudioSource& source) {
        const Levels levels = Measure(source);
        // Adding the channels gives one figure; ratios of it are gains as long as the sources
        // compared are panned alike.
        return levels.left + levels.right;
    }

    bool Opened() const { return _backend != nullptr; }

    std::unique_ptr<Engine> engine;
    AudioListener* listener = nullptr;
    std::shared_ptr<AudioClipData> tone = Testing::ToneClip("tone", 1.0f, SampleRate, 441);

private:
    OpenAlBackend* _backend = nullptr;
};

TEST_F(OpenAlLoopbackTest, PositionedSourcesRollOffLinearlyBetweenMinimumAndMaximum) {
    ASSERT_TRUE(Opened());
    AudioSource& near = Source({0, 0, 1});
    const double full = Loudness(near);
    // A silent mix would make the ratios below meaningless, so it ends the test here.
    ASSERT_GT(full, 0.1);

    struct Case {
        float distance;
        double gain;
    };
    // Between 2 and 12 the gain is (12 - distance) / 10, so 4.5 gives 0.75; outside that range it
    // stays at 1 or 0. The sources all lie straight ahead, so panning doesn't change between them.
    const Case cases[] = {{2, 1}, {4.5f, 0.75}, {7, 0.5}, {9.5f, 0.25}, {12, 0}, {30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        AudioSource& source = Source({0, 0, c.distance});
        source.SetMinDistance(2);
        source.SetMaxDistance(12);
        EXPECT_NEAR(Loudness(source) / full, c.gain, 0.005);
    }
}

TEST_F(OpenAlLoopbackTest, VolumeMuteAndListenerScaleTheSound) {
    ASSERT_TRUE(Opened());
    AudioSource& source = Source({0, 0, 0}, 0);
    const double full = Loudness(source);
    ASSERT_GT(full, 0.1);

    source.SetVolume(0.5f);
    // The half volume stays set, so the last check of this test expects 0.5 again, not 1.
    EXPECT_NEAR(Loudness(source) / full, 0.5, 0.005);
    source.SetMute(true);
    EXPECT_NEAR(Loudness(source), 0, 1e-6);
    source.SetMute(false);
    // With no listener enabled the mix is silent, although the source is playing.
    listener->SetEnabled(false);
    EXPECT_NEAR(Loudness(source), 0, 1e-6);
    listener->SetEnabled(true);
    EXPECT_NEAR(Loudness(source) / full, 0.5, 0.005);
}

TEST_F(OpenAlLoopbackTest, TwoDimensionalSoundIsCentredWhereverItIs) {
    ASSERT_TRUE(Opened());
    const double centred = Loudness(Source({0, 0, 0}, 0));
    // One position is off to the side and one far away, so both panning and roll-off would show if
    // they were applied.
    for (const glm::vec3 position : {glm::vec3(3, 0, 0), glm::vec3(-800, 0, 5)}) {
        SCOPED_TRACE(testing::Message() << "at x " << position.x);
        const Levels levels = Measure(Source(position, 0));
        EXPECT_NEAR(levels.left, levels.right, 1e-4);
        EXPECT_NEAR((levels.left + levels.right) / centred, 1, 0.005);
    }
}

TEST_F(OpenAlLoopbackTest, PositionedSoundPansToTheSideItIsOnForTheListener) {
    ASSERT_TRUE(Opened());
    // +x is on the right of a listener facing +z. OpenAL's own axes are right-handed and would put
    // it on the left, so a missing conversion shows up here.
    const Levels right = Measure(Source({3, 0, 0}));
    EXPECT_GT(right.right, 2 * right.left);

    // Turned to face +x, the listener has +z on its left.
    listener->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    const Levels left = Measure(Source({0, 0, 3}));
    EXPECT_GT(left.left, 2 * left.right);
    const Levels ahead = Measure(Source({3, 0, 0}));
    EXPECT_NEAR(ahead.left, ahead.right, 1e-4);
}

TEST(OpenAlStartTest, StartsOnTheOutputDevice) {
    UseNullOutputDriver();
    AudioSystem::Start(AudioSystem::Kind::OpenAl);
    EXPECT_NE(dynamic_cast<OpenAlBackend*>(&AudioSystem::Backend()), nullptr);
    {
        // The engine has its own scope, so it is gone before the backend is replaced below.
        Engine engine;
        AudioSource& source = engine.CreateObject("speaker").AddComponent<AudioSource>();
        source.SetClip(Testing::ToneClip("tone", 1.0f));
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
    }
    AudioSystem::Start(AudioSystem::Kind::Null);
    EXPECT_EQ(dynamic_cast<OpenAlBackend*>(&AudioSystem::Backend()), nullptr);
}

}  // namespace
}  // namespace Platform
