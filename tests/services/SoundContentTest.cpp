/*
 * Checks the built-in sound content itself, using the real bundle instead of hand-made data. The
 * fixture registers the component types and puts the bundle in the static cache, then the tests
 * build templates by name through Make and decode the clips they refer to. From the decoded
 * samples they measure length, channel count, loudness and how well the loop closes. The captured
 * log has to stay empty while the templates are built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "assets/AssetBundleCache.h"
#include "content/BuiltContent.h"
#include "platform/assets/AssetBundle.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/ScopedNullAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "services/AudioDataCollection.h"
#include "services/AudioManager.h"
#include "services/ServiceComponents.h"

namespace ZivGames::Audio {
namespace {

using AssetBundleSystem::AssetBundleCache;

constexpr const char* BundleName = "voxelplayerworldembedded_v1";

// The built-in bundle's audio templates, made in an engine without a log line.
class SoundContentTest : public testing::Test {
protected:
    // The members are built before this body runs, so the log capture is already listening while
    // types are registered and the bundle is loaded.
    SoundContentTest() {
        Platform::RegisterAudioComponents(engine.Registry());
        RegisterServiceComponents(engine.Registry());
        AssetBundleCache::CacheAssetBundle(
            BundleName,
            Platform::AssetBundle::LoadFromFile(::Testing::EmbeddedBundleFile(BundleName)));
    }
    // The cache is static and outlives the fixture, so the bundle has to leave it here or the next
    // test would start with it still cached.
    ~SoundContentTest() override { AssetBundleCache::UnloadAssetBundle(BundleName); }

    // Gives null when the template is missing, which also fails the test, or when the new object
    // has no T. Callers check the pointer before using it.
    template <class T>
    T* Make(const std::string& templateName) {
        const auto source = engine.Assets().Find<Platform::Template>(templateName);
        if (source == nullptr) {
            ADD_FAILURE() << "no template " << templateName;
            return nullptr;
        }
        return engine.Instantiate(*source).GetComponent<T>();
    }

    // Passes a missing clip through as null, so one null check in a test covers both a sound
    // without a clip and a clip without a decoded result.
    static std::shared_ptr<const Platform::AudioClip> Decoded(
        const std::shared_ptr<Platform::AudioClipData>& clip) {
        return clip ? Platform::AudioClip::Decode(*clip) : nullptr;
    }

    // Declared before the engine so that it is destroyed after it.
    Platform::Testing::ScopedNullAudio audio;
    Platform::Engine engine;
    Platform::LogCapture log;
};

TEST_F(SoundContentTest, EverySoundOfTheCollectionIsAShortMonoClip) {
    AudioManager* manager = Make<AudioManager>("AudioManager");
    AudioDataCollection* sounds = Make<AudioDataCollection>("SoundCollection");
    ASSERT_TRUE(manager && sounds);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    std::set<std::string> ids;
    for (const AudioData& sound : sounds->Sounds()) {
        SCOPED_TRACE(sound.Id);
        EXPECT_TRUE(ids.insert(sound.Id).second) << "listed twice";
        const auto clip = Decoded(sound.Audio);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GT(clip->Length(), 0.04f);
        EXPECT_LT(clip->Length(), 1.5f);
        // Only positive peaks count, as the samples are compared without taking their absolute
        // value.
        EXPECT_GT(*std::ranges::max_element(clip->Samples()), 8000) << "nearly silent";
        EXPECT_GT(sound.Volume, 0);
    }
    for (const char* id : {"back", "select_simple", "confirm"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(ids.contains(id));
        EXPECT_NE(manager->Play(id), nullptr);
    }
}

TEST_F(SoundContentTest, TheManagerAndTheWorldHaveTheirOwnLoopingMusic) {
    AudioManager* manager = Make<AudioManager>("AudioManager");
    ASSERT_NE(manager, nullptr);
    // Taken before the world collection is made, because making that one switches the manager's
    // current music to the world's.
    const auto theme = manager->Bgm();
    AudioDataCollection* world = Make<AudioDataCollection>("WorldMusicCollection");
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(manager->CurrentBgm(), world->Bgm());

    for (const auto& music : {theme, world->Bgm()}) {
        const auto clip = Decoded(music);
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->Name());
        EXPECT_GT(clip->Length(), 15);
        // The end runs into the start without a jump.
        const auto samples = clip->Samples();
        // For example, a last sample of -700 followed by a first of 200 is a step of 900 and
        // passes.
        EXPECT_LT(std::abs(samples.front() - samples.back()), 1000);
    }
    EXPECT_NE(theme->Name(), world->Bgm()->Name());
    EXPECT_NE(manager->Object().GetComponent<Platform::AudioListener>(), nullptr);
}

}  // namespace
}  // namespace ZivGames::Audio
