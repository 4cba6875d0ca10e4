/*
 * Tests playback state and listener choice against a null backend, where time moves on only as the
 * engine runs frames. The source tests start a one-second tone, run frames of known length and
 * read back the state and the playback time. The listener tests move, enable and disable
 * components and read what the backend was last told. Both fixtures declare the audio before the
 * engine, so the engine and its components are destroyed while the backend is still installed.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ScopedNullAudio.h"
#include "platform/audio/ToneClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"

namespace Platform {
namespace {

// A source on its own object, playing a one-second clip through the null backend.
class AudioSourceTest : public testing::Test {
protected:
    // Runs after the members below are initialised, so the clip and the source already exist.
    AudioSourceTest() { source.SetClip(clip); }

    Testing::ScopedNullAudio audio;
    Engine engine;
    std::shared_ptr<AudioClipData> clip = Testing::ToneClip("tone", 1.0f);
    // The engine owns the component; this reference holds as long as the object lives.
    AudioSource& source = engine.CreateObject("speaker").AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthAtItsPitch) {
    struct Case {
        float pitch;
        bool loop;
        float timeScale;
        int frames;
        float frameTime;
        bool playing;
        float time;
    };
    // The expected time is frames * frameTime * pitch, wrapped at one second when looping. Pitch
    // 0.5 over three frames of 0.5 s gives 0.75; looping at pitch 1 over five frames of 0.25 s
    // gives 1.25, which wraps to 0.25. Without a loop, reaching the end stops the source and the
    // time reads 0.
    const Case cases[] = {
        {1, false, 1, 3, 0.25f, true, 0.75f},
        {1, false, 1, 4, 0.25f, false, 0},  // ended at the clip's end
        {2, false, 1, 3, 0.25f, false, 0},
        {0.5f, false, 1, 3, 0.5f, true, 0.75f},
        {1, true, 1, 5, 0.25f, true, 0.25f},
        {2, true, 1, 3, 0.25f, true, 0.5f},
        {1, false, 0, 2, 0.25f, true, 0.5f},  // sound runs on while game time stands still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pitch " << c.pitch << " loop " << c.loop << " time scale " << c.timeScale);
        engine.SetTimeScale(c.timeScale);
        source.SetPitch(c.pitch);
        source.SetLoop(c.loop);
        // The source is shared by the cases and may still be playing from the last one; Play
        // starts it again from 0.
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        engine.RunFrames(c.frames, c.frameTime);
        EXPECT_EQ(source.IsPlaying(), c.playing);
        EXPECT_NEAR(source.PlaybackTime(), c.time, 1e-4f);
    }
}

TEST_F(AudioSourceTest, PausesStopsAndRestarts) {
    source.Play();
    engine.RunFrame(0.25f);
    source.Pause();
    // A frame passes while paused, and the time must stay at 0.25.
    engine.RunFrame(0.25f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.25f);

    source.UnPause();
    engine.RunFrame(0.25f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.5f);

    // Play on a source that is already playing rewinds it instead of carrying on from 0.5.
    source.Play();
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0);
    // 0.9 s plus a frame of 0.25 s passes the end of the one-second clip, so the source stops.
    source.SetPlaybackTime(0.9f);
    engine.RunFrame(0.25f);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    source.Stop();
    // UnPause resumes a paused source but does not revive a stopped one.
    source.UnPause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0);
}

TEST_F(AudioSourceTest, StopsWhenDisabledOrGivenAnotherClip) {
    source.Play();
    engine.RunFrame(0.25f);
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());

    source.SetEnabled(true);
    source.Play();
    // The new clip is just as long, so it is the change itself that stops the sound.
    source.SetClip(Testing::ToneClip("other", 1.0f));
    EXPECT_FALSE(source.IsPlaying());

    source.SetClip(nullptr);
    // Without a clip, Play leaves the source stopped.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ReadsItsFieldsAndKeepsThemInRange) {
    // The template below names the component type and the clip by strings, so both must be known
    // to the engine before it is instantiated.
    RegisterAudioComponents(engine.Registry());
    engine.Assets().Add(clip);
    const Template speaker("speaker", nlohmann::json::parse(R"({
        "name": "speaker",
        "components": [{"type": "Platform.AudioSource", "fields": {
            "_clip": "tone", "_volume": 1.5, "_pitch": 0.5, "_loop": true, "_mute": true,
            "_spatialBlend": 1, "_minDistance": 5, "_maxDistance": 2}}]})"));
    AudioSource& read = *engine.Instantiate(speaker).GetComponent<AudioSource>();

    EXPECT_EQ(read.Clip(), clip);
    // The 1.5 in the template is cut to the top of the range.
    EXPECT_FLOAT_EQ(read.Volume(), 1);
    EXPECT_FLOAT_EQ(read.Pitch(), 0.5f);
    EXPECT_TRUE(read.Loop());
    EXPECT_TRUE(read.Mute());
    EXPECT_FLOAT_EQ(read.SpatialBlend(), 1);
    EXPECT_FLOAT_EQ(read.MinDistance(), 5);
    EXPECT_FLOAT_EQ(read.MaxDistance(), 5);  // never below the minimum
    read.Play();
    // Three seconds at pitch 0.5 are 1.5 s of the clip, which loops round to 0.5; being muted does
    // not hold the time back.
    engine.RunFrames(3, 1.0f);
    EXPECT_TRUE(read.IsPlaying());
    EXPECT_FLOAT_EQ(read.PlaybackTime(), 0.5f);
}

// Listeners in the order they were enabled; the last one enabled hears.
class AudioListenerTest : public testing::Test {
protected:
    AudioListener& AddListener(const char* name, const glm::vec3& position) {
        SceneObject& object = engine.CreateObject(name);
        // Placed before the listener is added, so the backend has the right position as soon as
        // the component is enabled, without a frame being run.
        object.GetTransform().SetPosition(position);
        return object.AddComponent<AudioListener>();
    }
    const NullAudioBackend& Backend() const { return audio.Backend(); }

    Testing::ScopedNullAudio audio;
    Engine engine;
};

TEST_F(AudioListenerTest, FollowsItsObject) {
    AudioListener& camera = AddListener("camera", {1, 2, 3});
    EXPECT_EQ(Backend().CurrentListener().position, glm::vec3(1, 2, 3));

    Transform& transform = camera.GetTransform();
    transform.SetPosition({4, 5, 6});
    // A quarter turn about +y takes the resting forward direction +z to +x and leaves up
    // unchanged.
    transform.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    engine.RunFrame(0.02f);
    const AudioBackend::Listener& heard = Backend().CurrentListener();
    EXPECT_EQ(heard.position, glm::vec3(4, 5, 6));
    EXPECT_NEAR(glm::distance(heard.forward, glm::vec3(1, 0, 0)), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(heard.up, glm::vec3(0, 1, 0)), 0, 1e-6f);
}

TEST_F(AudioListenerTest, TheLastEnabledHearsAndNoneMeansSilence) {
    AudioListener& first = AddListener("first", {1, 0, 0});
    AudioListener& second = AddListener("second", {2, 0, 0});
    engine.RunFrame(0.02f);
    EXPECT_EQ(Backend().CurrentListener().position.x, 2);

    // The change takes effect at once: no frame runs between the switch and the checks from here
    // on.
    second.SetEnabled(false);
    EXPECT_TRUE(Backend().ListenerActive());
    EXPECT_EQ(Backend().CurrentListener().position.x, 1);

    first.SetEnabled(false);
    EXPECT_FALSE(Backend().ListenerActive());
    // Enabling again puts this listener last in the order, so it takes over.
    second.SetEnabled(true);
    EXPECT_TRUE(Backend().ListenerActive());
    EXPECT_EQ(Backend().CurrentListener().position.x, 2);
}

}  // namespace
}  // namespace Platform
