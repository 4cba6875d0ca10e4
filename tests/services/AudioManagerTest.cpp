/*
 * Drives an AudioManager frame by frame on the null audio backend and checks which player holds
 * which clip, at what volume and in which state. Scenes are built from JSON: the clips go into the
 * asset table first, then come the manager object and the sound collections that name them. Fades,
 * clip ends and notifications advance as the tests run engine frames, so expectations are counted
 * in frames. Music has one background player, effects share a pool beside it, and both are read
 * back through the manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "services/AudioDataCollection.h"
#include "services/AudioManager.h"
#include "services/AudioScene.h"
#include "session/IAudioManager.h"

namespace ZivGames::Audio {
namespace {

using nlohmann::json;
using Platform::AudioSource;
using State = AudioManager::BgmState;

// Seconds per frame. The fade lengths below are counted for it: 17 frames from silence to 0.5,
// since 16 steps of 0.03 give 0.48 and the next one is capped.
constexpr float Frame = 0.02f;

// The scene base holds the null backend ahead of the engine, so the engine is destroyed before the
// backend.
class AudioManagerTest : public testing::Test, protected Testing::AudioScene {
protected:
    // The clips must be in the asset table before an object is made, because the templates refer
    // to them by name. The 0.125 s clips end within seven frames (0.14 s), while the 30 s ones
    // outlast the tests that use them.
    AudioManagerTest() {
        Clip("Click", 0.125f);
        Clip("Tick", 0.125f);
        Clip("Long", 30);
        themeA = Clip("ThemeA", 30);
        themeB = Clip("ThemeB", 30);
    }

    // The listener sits on the manager's own object, where Listener() looks for it. A manager
    // field can refer to a child by its "id", as the shared collection test does.
    static json ManagerObject(json fields, json children = json::array()) {
        return {{"name", "Audio"},
                {"components",
                 {Component("ZivGames.Audio.AudioManager", std::move(fields)),
                  {{"type", "Platform.AudioListener"}}}},
                {"children", std::move(children)}};
    }
    // Fields that are passed replace the default as a whole, so such a manager has no "_bgm"
    // unless they name one.
    AudioManager& Manager(json fields = {{"_bgm", "ThemeA"}}) {
        return Make<AudioManager>(ManagerObject(std::move(fields)));
    }
    AudioSource& Music(const AudioManager& manager) const {
        return *manager.BackgroundAudioSource();
    }
    Platform::AudioListener& Listener(const AudioManager& manager) const {
        return *manager.Object().GetComponent<Platform::AudioListener>();
    }
    // Plays the clip from silence until it reaches its full volume.
    void FadeIn(AudioManager& manager, const std::shared_ptr<Platform::AudioClipData>& clip) {
        // This is just the request; the fade runs in the frames that follow.
        manager.PlayBackgroundMusic(clip);
        engine.RunFrames(17, Frame);
    }

    // Kept so that tests can hand the clip to the manager and compare by clip identity instead of
    // by name.
    std::shared_ptr<Platform::AudioClipData> themeA;
    std::shared_ptr<Platform::AudioClipData> themeB;
};

TEST_F(AudioManagerTest, FindsIdsInTheSharedCollectionFirstThenInRegistrationOrder) {
    // Disabled, the shared collection is not registered: it is found only as the shared one.
    json sharedCollection =
        Component("ZivGames.Audio.AudioDataCollection", {{"Sounds", {Sound("hit", "Tick", 0.2f)}}});
    sharedCollection["enabled"] = false;
    const json shared = {{"name", "Shared"}, {"id", "shared"}, {"components", {sharedCollection}}};
    AudioManager& manager =
        Make<AudioManager>(ManagerObject({{"_sharedAudioDataCollection", "shared"}}, {shared}));
    // "hit" is listed here with another clip, so a search that began with the registered
    // collections would return Click.
    auto& first = Make<AudioDataCollection>(Collection(
        "First",
        {Sound("hit", "Click"), Sound("step", "Click", 0.3f), Sound("step", "Long", 0.4f)}));
    Make(Collection("Second", {Sound("step", "Tick"), Sound("jump", "Tick", 0.6f)}));

    struct Case {
        const char* id;
        const char* clip;
        float volume;
    };
    const Case cases[] = {
        {"hit", "Tick", 0.2f},   // the shared collection before the registered ones
        {"step", "Long", 0.4f},  // the first registered collection; its later entry
        {"jump", "Tick", 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const AudioSource* source = manager.Play(c.id);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->Clip()->Name(), c.clip);
        EXPECT_FLOAT_EQ(source->Volume(), c.volume);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_TRUE(manager.SoundPlaying(c.id));
    }

    // With First no longer registered, the search for "step" moves on to Second, whose entry names
    // Tick.
    first.SetEnabled(false);
    EXPECT_EQ(manager.GetAudioDataById("step")->Audio->Name(), "Tick");

    // The count covers both calls below: Play reports the unknown id once, and SoundPlaying
    // answers false without repeating the error.
    const Platform::LogCapture log;
    EXPECT_EQ(manager.Play("missing"), nullptr);
    EXPECT_FALSE(manager.SoundPlaying("missing"));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error,
                        "[ZivGames.Audio.AudioManager] Audio error. Clip not found: missing"),
              1);
}

TEST_F(AudioManagerTest, DropsAnEffectWhileAllNinePlayersPlay) {
    AudioManager& manager = Manager();
    Make(Collection("Sounds", {Sound("click", "Click"), Sound("long", "Long")}));
    std::vector<AudioSource*> players;
    for (int i = 0; i < AudioManager::AudioPoolSize; ++i) {
        // At pitch 1.5 the click lasts 0.125 / 1.5 = 0.083 s, so the five frames below (0.1 s) end
        // it; at pitch 1 they would not. The long sounds keep the other players busy.
        players.push_back(manager.Play(i == 0 ? "click" : "long", false, 1.5f));
        ASSERT_NE(players.back(), nullptr);
        EXPECT_FLOAT_EQ(players.back()->Pitch(), 1.5f);
    }
    // A set drops duplicates, so equal sizes prove that no player was handed out twice.
    EXPECT_EQ(std::set<AudioSource*>(players.begin(), players.end()).size(), players.size());
    EXPECT_EQ(manager.Play("long"), nullptr);
    EXPECT_NE(manager.BackgroundAudioSource(), nullptr);
    EXPECT_EQ(std::ranges::count(players, manager.BackgroundAudioSource()), 0);

    engine.RunFrames(5, Frame);  // the click ends
    // The one player that came free is used again, after which the pool is full once more.
    EXPECT_EQ(manager.Play("long"), players[0]);
    EXPECT_EQ(manager.Play("long"), nullptr);
}

TEST_F(AudioManagerTest, TellsOfTheEndInTheFrameAfterThePlayerStops) {
    AudioManager& manager = Manager();
    Make(Collection("Sounds", {Sound("click", "Click"), Sound("tick", "Tick")}));
    std::vector<std::string> ended;
    // The callback calls back into the manager while the end is being handled, so that handling
    // must cope with a sound being started inside it.
    AudioSource* player = manager.Play("click", [&](const std::string& id) {
        ended.push_back(id);
        manager.Play("tick");  // a notification may play the next sound
    });
    ASSERT_NE(player, nullptr);

    // Four frames of 1/32 s play the 0.125 s click to its end.
    constexpr float ExactFrame = 1.0f / 32;
    // 1/32 has an exact binary value: three frames make 0.09375 s and the fourth reaches 0.125 s,
    // with no rounding that could move the end by a frame.
    engine.RunFrames(3, ExactFrame);
    EXPECT_TRUE(player->IsPlaying());
    engine.RunFrame(ExactFrame);
    EXPECT_FALSE(player->IsPlaying());
    // The player has stopped, but until the next frame the id still counts as playing and nobody
    // has been told.
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(manager.SoundPlaying("click"));

    engine.RunFrame(ExactFrame);
    EXPECT_EQ(ended, std::vector<std::string>{"click"});
    EXPECT_FALSE(manager.SoundPlaying("click"));
    EXPECT_TRUE(manager.SoundPlaying("tick"));
    // Ten frames (0.2 s) outlast the tick too. It was started without a callback, so the count
    // stays at one unless the click were reported again.
    engine.RunFrames(10, Frame);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(AudioManagerTest, StopsWhatEachStopOperationNames) {
    AudioManager& manager = Manager();
    Make(Collection("Sounds", {Sound("a", "Long"), Sound("b", "Click"), Sound("c", "Tick")}));
    // The flags say what should still play after the stop: the music, two players of the same id
    // "a", and "b".
    struct Case {
        const char* name;
        std::function<void()> stop;
        bool music, a1, a2, b;
    };
    // Stop and StopIfPlaying end just the first of the two "a" players. StopAllSoundsExcept keeps
    // both of them but does not spare the music.
    const Case cases[] = {
        {"Stop", [&] { manager.Stop("a"); }, true, false, true, true},
        {"StopIfPlaying", [&] { manager.StopIfPlaying("a"); }, true, false, true, true},
        {"StopIfPlaying of a silent id", [&] { manager.StopIfPlaying("c"); }, true, true, true,
         true},
        {"StopAllSounds", [&] { manager.StopAllSounds(); }, false, false, false, false},
        {"StopAllSoundExceptBGM", [&] { manager.StopAllSoundExceptBGM(); }, true, false, false,
         false},
        {"StopAllSoundsExcept", [&] { manager.StopAllSoundsExcept("a"); }, false, true, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from silence and builds up its players anew, so no flag depends on the
        // case before.
        manager.StopAllSounds();
        engine.RunFrame(Frame);
        FadeIn(manager, themeA);
        AudioSource* a1 = manager.Play("a", true);
        AudioSource* a2 = manager.Play("a", true);
        AudioSource* b = manager.Play("b", true);
        ASSERT_TRUE(Music(manager).IsPlaying() && a1 && a2 && b);

        // The capture spans the stop, which must log nothing even for "c", an id that is known but
        // silent. No frame runs before the checks, so the short "b" cannot have ended by itself.
        const Platform::LogCapture log;
        c.stop();
        EXPECT_EQ(Music(manager).IsPlaying(), c.music);
        EXPECT_EQ(a1->IsPlaying(), c.a1);
        EXPECT_EQ(a2->IsPlaying(), c.a2);
        EXPECT_EQ(b->IsPlaying(), c.b);
        EXPECT_TRUE(log.Lines().empty());
    }
}

// Volume and state of the music player after each frame, against the expected fade.
struct MusicFrame {
    // Compared by address, so it has to be the very clip from the asset table.
    const Platform::AudioClipData* clip;
    float volume;
    State state;
    // Whether a next clip is pending. It turns false in the frame that reaches full volume, while
    // the state stays FadeIn.
    bool fading;
};

// Runs one frame before each comparison, so the first entry describes the state one frame after
// the call. A wrong clip ends this function but not the calling test.
void ExpectFrames(Platform::Engine& engine, const AudioManager& manager,
                  const std::vector<MusicFrame>& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        engine.RunFrame(Frame);
        const AudioSource& music = *manager.BackgroundAudioSource();
        ASSERT_EQ(music.Clip().get(), frames[i].clip);
        EXPECT_TRUE(music.IsPlaying());
        EXPECT_TRUE(music.Loop());
        EXPECT_NEAR(music.Volume(), frames[i].volume, 1e-4f);
        EXPECT_EQ(manager.GetBgmState(), frames[i].state);
        EXPECT_EQ(manager.NextBackgroundMusic() != nullptr, frames[i].fading);
    }
}

TEST_F(AudioManagerTest, CrossFadesAtThreeHundredthsAFrame) {
    AudioManager& manager = Manager();
    manager.PlayBackgroundMusic(themeA);
    EXPECT_EQ(manager.GetBgmState(), State::FadeIn);
    // The request sets the state at once, but the clip starts in the next frame, which already
    // ends at 0.03.
    EXPECT_FALSE(manager.IsBackgroundMusicPlaying());

    std::vector<MusicFrame> fadeIn;
    for (int k = 1; k <= 17; ++k) {
        fadeIn.push_back({themeA.get(), std::min(0.03f * float(k), 0.5f), State::FadeIn, k < 17});
    }
    ExpectFrames(engine, manager, fadeIn);

    manager.PlayBackgroundMusic(themeB);
    EXPECT_EQ(manager.GetBgmState(), State::FadeOut);
    std::vector<MusicFrame> crossFade;
    for (int k = 1; k <= 16; ++k) {
        // The 16th step leaves 0.02 and one more would go below zero, so frame 17 switches to
        // themeB at 0.03. The whole change takes 16 + 17 = 33 frames.
        crossFade.push_back({themeA.get(), 0.5f - 0.03f * float(k), State::FadeOut, true});
    }
    // The frame the old music falls silent, the new one starts.
    for (int k = 1; k <= 17; ++k) {
        crossFade.push_back(
            {themeB.get(), std::min(0.03f * float(k), 0.5f), State::FadeIn, k < 17});
    }
    ExpectFrames(engine, manager, crossFade);
}

TEST_F(AudioManagerTest, AskingForTheFadingInMusicAgainChangesNothing) {
    AudioManager& manager = Manager();
    manager.PlayBackgroundMusic(themeA);
    engine.RunFrames(3, Frame);
    manager.PlayBackgroundMusic(themeA);
    std::vector<MusicFrame> rest;
    // Three frames have brought the volume to 0.09, so the next must give 0.12. A fade that
    // started over would give 0.03.
    for (int k = 4; k <= 17; ++k) {
        rest.push_back({themeA.get(), std::min(0.03f * float(k), 0.5f), State::FadeIn, k < 17});
    }
    ExpectFrames(engine, manager, rest);
}

TEST_F(AudioManagerTest, FadeOutCanSilenceTheListener) {
    for (const bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disable after fade-out" : "keep the listener");
        AudioManager& manager = Manager({{"_disableAfterFadeOut", disable}});
        FadeIn(manager, themeA);
        manager.PlayBackgroundMusic(themeB);
        // Sixteen frames leave themeA at 0.02. The seventeenth switches the clip, and that is the
        // moment at which the listener may be turned off.
        engine.RunFrames(16, Frame);
        EXPECT_TRUE(Listener(manager).Enabled());
        engine.RunFrame(Frame);
        EXPECT_EQ(Music(manager).Clip(), themeB);
        EXPECT_EQ(Listener(manager).Enabled(), !disable);
        // The next pass makes its own manager in the same engine, so this one is removed and a
        // frame run first.
        engine.Destroy(manager.Object());
        engine.RunFrame(Frame);
    }
}

TEST_F(AudioManagerTest, RestartsStoppedMusicWithTheFadeInTask) {
    AudioManager& manager = Manager();
    FadeIn(manager, themeA);
    const float playedFor = Music(manager).PlaybackTime();
    manager.PlayBackgroundMusic();  // plays already at full volume
    EXPECT_FLOAT_EQ(Music(manager).PlaybackTime(), playedFor);
    EXPECT_FLOAT_EQ(Music(manager).Volume(), 0.5f);

    manager.StopBackgroundMusic();
    EXPECT_EQ(manager.GetBgmState(), State::Idle);
    EXPECT_FALSE(manager.IsBackgroundMusicPlaying());
    manager.SetAudioListenerActive(false);
    EXPECT_FALSE(Listener(manager).Enabled());

    // Unlike a request with a clip, this restart plays at once from volume 0, turns the listener
    // back on and leaves no next clip pending.
    manager.PlayBackgroundMusic();
    EXPECT_TRUE(manager.IsBackgroundMusicPlaying());
    EXPECT_TRUE(Listener(manager).Enabled());
    EXPECT_FLOAT_EQ(Music(manager).Volume(), 0);
    EXPECT_EQ(manager.NextBackgroundMusic(), nullptr);
    engine.RunFrames(10, Frame);  // one step of 0.01 a frame
    EXPECT_NEAR(Music(manager).Volume(), 0.1f, 1e-4f);
    // The volume needs 40 more steps from 0.1 to 0.5; the other 20 frames must not carry it
    // further.
    engine.RunFrames(60, Frame);
    EXPECT_FLOAT_EQ(Music(manager).Volume(), 0.5f);

    manager.SetBackgroundVolume(2);
    EXPECT_FLOAT_EQ(Music(manager).Volume(), AudioManager::MAX_VOLUME);
}

TEST_F(AudioManagerTest, ACollectionsMusicIsCurrentWhileItIsEnabled) {
    AudioManager& manager = Manager();
    EXPECT_EQ(manager.CurrentBgm(), themeA);
    auto& world = Make<AudioDataCollection>(Collection("World", json::array(), "ThemeB"));
    EXPECT_EQ(manager.CurrentBgm(), themeB);
    manager.PlayBackgroundMusic();
    engine.RunFrame(Frame);
    EXPECT_EQ(Music(manager).Clip(), themeB);

    world.SetEnabled(false);
    EXPECT_EQ(manager.CurrentBgm(), themeA);
    // It brings no music of its own, so disabling it must leave the manager's choice alone.
    auto& plain = Make<AudioDataCollection>(Collection("Plain", json::array()));
    plain.SetEnabled(false);
    EXPECT_EQ(manager.CurrentBgm(), themeA);
}

TEST_F(AudioManagerTest, MutesAndCleansUpEveryPlayer) {
    AudioManager& manager = Manager();
    Make(Collection("Sounds", {Sound("long", "Long")}));
    manager.PlayBackgroundMusic();
    engine.RunFrame(Frame);
    // One sound starts before muting and one after it, as mute must reach players in use and later
    // sounds alike. The 30 s clip keeps this player busy, so the second sound gets another one.
    AudioSource* before = manager.Play("long");
    manager.SetMute(true);
    AudioSource* after = manager.Play("long");
    EXPECT_TRUE(Music(manager).Mute() && before->Mute() && after->Mute());
    manager.SetMute(false);
    EXPECT_FALSE(Music(manager).Mute() || before->Mute() || after->Mute());

    manager.StopBackgroundMusic();
    // Five frames bring this fade to 0.05, far below 0.5, so a task that survived Cleanup would
    // still change the volume in the frames after it.
    manager.PlayBackgroundMusic();  // fades in through the task
    engine.RunFrames(5, Frame);
    engine.FindObjectOfType<VoxelEngine::IAudioManager>()->Cleanup();  // as the session does
    const float volume = Music(manager).Volume();
    engine.RunFrames(5, Frame);
    EXPECT_FLOAT_EQ(Music(manager).Volume(), volume);
    for (const AudioSource* source : {&Music(manager), before, after}) {
        EXPECT_EQ(source->Clip(), nullptr);
        EXPECT_FALSE(source->IsPlaying());
    }
    EXPECT_FALSE(manager.SoundPlaying("long"));
}

}  // namespace
}  // namespace ZivGames::Audio
