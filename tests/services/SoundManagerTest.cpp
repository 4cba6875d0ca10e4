/*
 * Drives the sound manager with generated clips and a stepped clock, so that channel use can be
 * predicted frame by frame. The tests create a manager from JSON fields, play clips on it and then
 * inspect the AudioSource components of its object, which are its channels. They cover channel
 * choice, volume, stopping and the installed instance, and last the component that plays a clip on
 * lifecycle events. Destroyed objects are given one frame to go before their absence is checked.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "render/ISoundEffectPlayer.h"
#include "services/AudioScene.h"
#include "services/PlaySound.h"
#include "services/SoundManager.h"

namespace ZivGames::Audio {
namespace {

using nlohmann::json;
using Platform::AudioSource;

constexpr float Frame = 0.02f;

class SoundManagerTest : public testing::Test, protected Testing::AudioScene {
protected:
    // Passing fields replaces the default as a whole: a caller that gives other fields no longer
    // sets the 0.8 volume.
    SoundManager& Sounds(json fields = {{"_sfxVolume", 0.8f}}) {
        return Make<SoundManager>(
            {{"name", "Sounds"},
             {"components", {Component("ZivGames.Audio.SoundManager", std::move(fields))}}});
    }
    // Channels now playing the clip.
    int Playing(const SoundManager& sounds, const Platform::AudioClipData& clip) const {
        int count = 0;
        for (const AudioSource* source : sounds.Object().GetComponents<AudioSource>()) {
            // The playing check comes first because a stopped channel can have no clip. Clips are
            // matched by name, and each match adds 1.
            count += source->IsPlaying() && source->Clip()->Name() == clip.Name();
        }
        return count;
    }

    // Short ends within a few frames, while Long outlasts any test here and keeps its channel busy
    // until it is stopped.
    std::shared_ptr<Platform::AudioClipData> shortClip = Clip("Short", 0.1f);
    std::shared_ptr<Platform::AudioClipData> longClip = Clip("Long", 30);
};

TEST_F(SoundManagerTest, PlaysOnTheFirstFreeChannelAndDropsWhenAllAreBusy) {
    SoundManager& sounds = Sounds();
    ASSERT_EQ(sounds.ChannelCount(), 5);
    // Moves the clock off zero, so a channel stamp of zero could not pass for the current time.
    engine.RunFrames(3, Frame);

    std::set<AudioSource*> channels;
    for (int i = 0; i < 5; ++i) {
        // Only the first channel gets the short clip, so it is the one that comes free later.
        AudioSource* channel = sounds.PlaySoundEffect(i == 0 ? shortClip : longClip, 0.5f);
        ASSERT_NE(channel, nullptr);
        channels.insert(channel);
        EXPECT_TRUE(channel->IsPlaying());
        EXPECT_FALSE(channel->Loop());
        // The call's volume is scaled by the manager's: 0.5 * 0.8 = 0.4.
        EXPECT_FLOAT_EQ(channel->Volume(), 0.4f);
        EXPECT_FLOAT_EQ(sounds.ChannelTimeStamp(i), engine.Time().time);
    }
    EXPECT_EQ(channels.size(), 5u);
    EXPECT_EQ(sounds.PlaySoundEffect(longClip, 1), nullptr);

    // Six frames of 0.02 s make 0.12 s, just past the clip's 0.1 s, while the other four channels
    // still have most of their 30 s left.
    engine.RunFrames(6, Frame);  // the short clip ends on the first channel
    AudioSource* reused = sounds.PlaySoundEffect(longClip, 1);
    EXPECT_EQ(reused, sounds.Object().GetComponent<AudioSource>());
    EXPECT_FLOAT_EQ(reused->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(sounds.ChannelTimeStamp(0), engine.Time().time);
    EXPECT_LT(sounds.ChannelTimeStamp(1), engine.Time().time);
}

TEST_F(SoundManagerTest, PlaysNothingWithEffectsOffOrWithoutAClip) {
    // The channels are created even with effects off; only playing is refused.
    SoundManager& off = Sounds({{"_enableSFX", false}, {"_sfxChannelsNumber", 2}});
    EXPECT_EQ(off.ChannelCount(), 2);
    EXPECT_EQ(off.PlaySoundEffect(longClip, 1), nullptr);
    engine.Destroy(off.Object());
    engine.RunFrame(Frame);

    SoundManager& on = Sounds();
    // The pointer type is spelled out because a bare nullptr could also convert to the clip name
    // of the other overload.
    EXPECT_EQ(on.PlaySoundEffect(std::shared_ptr<Platform::AudioClipData>(), 1), nullptr);
    const Platform::LogCapture log;
    on.PlaySoundEffect("Missing", 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "\"Missing\""), 1);
    EXPECT_EQ(Playing(on, *longClip) + Playing(on, *shortClip), 0);
}

TEST_F(SoundManagerTest, StopsOneClipOrEverything) {
    SoundManager& sounds = Sounds();
    sounds.PlaySoundEffect(longClip, 1);
    sounds.PlaySoundEffect(shortClip, 1);
    sounds.PlaySoundEffect(longClip, 1);

    sounds.StopSFX(longClip);
    EXPECT_EQ(Playing(sounds, *longClip), 0);
    EXPECT_EQ(Playing(sounds, *shortClip), 1);

    sounds.StopAllSFX();
    for (const AudioSource* channel : sounds.Object().GetComponents<AudioSource>()) {
        EXPECT_FALSE(channel->IsPlaying());
        // Stopping everything also takes the clip off the channel, beyond ending playback.
        EXPECT_EQ(channel->Clip(), nullptr);
    }
}

TEST_F(SoundManagerTest, IsTheInstalledEffectPlayerWhileItLives) {
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    SoundManager& sounds = Sounds();
    EXPECT_EQ(SoundManager::Instance(), &sounds);
    VoxelEngine::ISoundEffectPlayer* player = VoxelEngine::ISoundEffectPlayer::Installed();
    ASSERT_EQ(player, &sounds);

    player->PlaySoundEffect("Long", 0.5f);
    EXPECT_EQ(Playing(sounds, *longClip), 1);

    engine.Destroy(sounds.Object());
    engine.RunFrame(Frame);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(VoxelEngine::ISoundEffectPlayer::Installed(), nullptr);
}

TEST_F(SoundManagerTest, PlaySoundPlaysOnTheEventsItsFlagsName) {
    struct Case {
        const char* name;
        json flags;
        std::vector<int> plays;  // after starting, disabling, enabling again, destruction
    };
    // The counts add up, since the 30 s clip is still playing at each later step. With
    // _playOnDisable the row is 0, 1, 1, 2: disabling plays once, enabling adds nothing, and
    // destroying the enabled component disables it again.
    const Case cases[] = {
        {"start", {{"_playOnStart", true}}, {1, 1, 1, 1}},
        {"enable", {{"_playOnEnable", true}}, {1, 1, 2, 2}},
        {"enable but the first",
         {{"_playOnEnable", true}, {"_ignoreFirstEnable", true}},
         {0, 0, 1, 1}},
        {"disable", {{"_playOnDisable", true}}, {0, 1, 1, 2}},
        {"destroy", {{"_playOnDestroy", true}}, {0, 0, 0, 1}},
    };
    SoundManager& sounds = Sounds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json fields = c.flags;
        fields["_audioClip"] = "Long";
        fields["_volume"] = 0.5f;
        auto& sound = Make<PlaySound>(
            {{"name", "Door"}, {"components", {Component("ZivGames.Audio.PlaySound", fields)}}});
        std::vector<int> plays;
        engine.RunFrame(Frame);
        plays.push_back(Playing(sounds, *longClip));
        sound.SetEnabled(false);
        plays.push_back(Playing(sounds, *longClip));
        sound.SetEnabled(true);
        plays.push_back(Playing(sounds, *longClip));
        engine.Destroy(sound.Object());
        engine.RunFrame(Frame);
        plays.push_back(Playing(sounds, *longClip));
        EXPECT_EQ(plays, c.plays);
        // The manager is shared by all cases, so its channels are emptied here to let the next
        // case count from zero.
        sounds.StopAllSFX();
    }
}

}  // namespace
}  // namespace ZivGames::Audio
