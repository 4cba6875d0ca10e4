/*
 * Drives whole visits to a voxel world frame by frame, from creation through building and meshing
 * to the hand-over, and checks what each phase does to the player, the services and the analytics.
 * The fixture creates the session, and its RunUntil helpers advance the engine until a phase is
 * reached, so the order of those calls is part of each test. Results are read from fixture objects
 * such as `skills`, `services` and `analytics`. Tests that loop over cases end one session before
 * creating the next.
 */
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "assets/AssetBundleCache.h"
#include "assets/RegisterAssetDecoders.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleFolder.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/ui/CanvasGroup.h"
#include "session/SessionTestContext.h"

namespace VoxelGame::Testing {
namespace {

using Ziv::Broadcaster::MessageBroadcaster;
using Ziv::Broadcaster::StartedWorldLoadMessage;
using Ziv::Broadcaster::ToolChangedMessage;
using Ziv::Broadcaster::WorldCreationFinishedMessage;

using PlaySessionTest = SessionTestContext;

// Runs the given action when one of the session's two messages arrives.
class LoadMessages : public Ziv::Broadcaster::IMessageSubscriber<StartedWorldLoadMessage>,
                     public Ziv::Broadcaster::IMessageSubscriber<WorldCreationFinishedMessage> {
public:
    explicit LoadMessages(std::function<void(const char*)> onMessage)
        : _onMessage(std::move(onMessage)) {
        MessageBroadcaster::Instance().Subscribe<StartedWorldLoadMessage>(*this);
    }
    ~LoadMessages() override {
        MessageBroadcaster::Instance().Unsubscribe<StartedWorldLoadMessage>(*this);
    }

    void OnMessageReceived(const StartedWorldLoadMessage&) override { _onMessage("started"); }
    void OnMessageReceived(const WorldCreationFinishedMessage&) override { _onMessage("finished"); }

private:
    std::function<void(const char*)> _onMessage;
};

TEST_F(PlaySessionTest, WorldCreationFinishedComesOnlyOnceTheLoadingScreenHasFaded) {
    struct Arrival {
        std::string message;
        float time;
        bool screenActive;
        float alpha;
    };
    // Screen state is copied at the moment of each message, since it changes afterwards. The
    // vector is declared before `messages` so that it outlives the callback that appends to it.
    std::vector<Arrival> arrivals;
    const LoadMessages messages([&](const char* message) {
        auto* group = loadingScreen->GetComponent<Platform::Ui::CanvasGroup>();
        arrivals.push_back(
            {message, engine.Time().time, loadingScreen->ActiveSelf(), group->Alpha()});
    });
    CreateSession();
    engine.RunFrame(Frame);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].message, "started");
    EXPECT_TRUE(arrivals[0].screenActive);

    // The performance object becoming active marks the start of the fade. No second message may
    // have come by then, and the finished one must lie at least FadeoutTime later; the bound is a
    // minimum because time moves in whole frames.
    ASSERT_TRUE(RunUntil([&] { return performance->ActiveSelf(); }));
    const float fadeStart = engine.Time().time;
    EXPECT_EQ(arrivals.size(), 1u);
    ASSERT_TRUE(RunUntilHandedOver());

    ASSERT_EQ(arrivals.size(), 2u);
    const Arrival& finished = arrivals[1];
    EXPECT_EQ(finished.message, "finished");
    EXPECT_GE(finished.time - fadeStart, VoxelWorldController::FadeoutTime);
    EXPECT_FALSE(finished.screenActive);
    EXPECT_EQ(finished.alpha, 0.0f);
}

TEST_F(PlaySessionTest, ThePlayerIsHeldWhileTheWorldIsBuiltAndRespawnedBelowZero) {
    CreateSession();
    // The session is added as block listener when the build starts, so a filled list is the sign
    // to record where the player is held.
    ASSERT_TRUE(RunUntil([&] { return !skills->listeners.empty(); })) << "the build began";
    const glm::vec3 held = player->GetTransform().Position();
    ASSERT_TRUE(RunUntil([&] {
        // Checked only until loading ends, because the player is then moved to the spawn.
        if (!session->WorldLoaded()) {
            EXPECT_EQ(player->GetTransform().Position(), held) << "held while building";
        }
        return session->WorldLoaded();
    }));
    const glm::vec3 spawn(8.5f, 10, 8.5f);
    const glm::quat facing = Platform::EulerRotation(glm::vec3(0, 90, 0));
    EXPECT_EQ(player->GetTransform().Position(), spawn) << "put at the spawn once built";
    EXPECT_EQ(skills->inits, 2);
    EXPECT_EQ(skills->listeners, std::vector<VoxelEngine::IBlockListener*>{session});

    // The body falls freely now; the skills raise the respawn once it is at y <= 0.
    ASSERT_TRUE(RunUntil([&] { return player->GetTransform().Position().y <= 1; }));
    // Turning the player to the identity rotation first gives the later check its meaning: the
    // respawn must bring back the 90 degree yaw as well as the position.
    player->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    engine.RunFrame(Frame);
    EXPECT_EQ(player->GetTransform().Position(), spawn);
    EXPECT_LT(glm::length(player->GetTransform().Rotation() - facing), 1e-5f);
}

TEST_F(PlaySessionTest, AmbientParticlesFollowTheMeshingExceptOnLowEndDevices) {
    using ZivGames::AssetBundleSystem::AssetBundleCache;
    ::Testing::BundleFolder bundle("particles");
    bundle.Add("AmbientParticles.json", "data", R"({"_particles": ["Fireflies", "Dust"]})",
               "VoxelEngine.ParticlesData");
    bundle.Add("Fireflies.json", "template", R"({"name": "Fireflies"})");
    bundle.Add("Dust.json", "template", R"({"name": "Dust"})");
    ZivGames::AssetBundleSystem::RegisterAssetDecoders();
    AssetBundleCache::CacheAssetBundle("particles",
                                       Platform::AssetBundle::LoadFromFile(bundle.Pack()));
    // Differs from the strong device only in processor count and platform, so these two alone must
    // switch the particles off.
    Platform::DeviceInfo weak = StrongDevice();
    weak.ProcessorCount = 2;
    weak.Platform = Platform::DevicePlatform::Android;
    struct Case {
        const char* name;
        Platform::DeviceInfo device;
        std::vector<std::string> created;
    };
    const Case cases[] = {
        {"in the list's order", StrongDevice(), {"Fireflies(Clone)", "Dust(Clone)"}},
        {"none on a low-end phone", weak, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device has to be supplied before the session is created, and the log cleared so that
        // LogIndex cannot find lines of the previous case.
        Platform::DeviceInfo::Supply(c.device);
        log.Clear();
        CreateSession({.particles = true});
        ASSERT_TRUE(RunUntilHandedOver());
        std::vector<std::string> created;
        for (const Platform::Transform* child :
             root->GetTransform().Find("Particles")->Children()) {
            created.push_back(child->Object().Name());
        }
        // Comparing whole vectors checks the order too: the list names Fireflies before Dust, and
        // the clones must follow it. On the weak phone the Particles node exists but stays empty.
        EXPECT_EQ(created, c.created);
        if (!c.created.empty()) {
            EXPECT_GT(LogIndex("[Voxel] Creating Particles"),
                      LogIndex("[Voxel] World created in: "));
        }
        EndSession();
    }
    // The cache is reached through the class and outlives the test, so the bundle is taken out
    // again.
    AssetBundleCache::UnloadAssetBundle("particles");
}

TEST_F(PlaySessionTest, AnalyticsFollowTheVisitAndToolsCountOnlyOnceHandedOver) {
    CreateSession();
    // A reference, so clearing it empties the recorder itself and the next comparison starts from
    // there.
    auto& calls = analytics->record.calls;
    EXPECT_EQ(calls, (std::vector<std::string>{"new play_game voxel testworld world_selector",
                                               "new visit testworld"}));
    calls.clear();
    ASSERT_TRUE(RunUntilMeshed());
    MessageBroadcaster::Instance().BroadcastMessage(ToolChangedMessage(Tools::TNT));
    EXPECT_EQ(calls, std::vector<std::string>{"SetLoadingTime"})
        << "a tool change before the hand-over is not counted";

    ASSERT_TRUE(RunUntilHandedOver());
    skills->tool = Tools::Drill;
    MessageBroadcaster::Instance().BroadcastMessage(ToolChangedMessage(Tools::Drill));
    session->OnBlockCreated(BlockType::Brick);
    session->OnBlockChanged(BlockType::Brick);
    session->OnMultipleBlocksRemoved({{BlockType::Dirt, 3}, {BlockType::Stone, 2}});
    session->OnNpcInteraction("Villager");
    session->FlyEnable();
    session->JumpEnable();
    engine.SetAppPaused(true);
    engine.SetAppPaused(false);
    // The tool in hand is reported as 1 after the hand-over, then the drill as 3. The two
    // single-block calls yield one BlockAdded between them. Pausing and resuming closes the visit
    // and opens another: the opening entries repeat, the loading time is 0, and the selected tool
    // is reported anew.
    EXPECT_EQ(calls,
              (std::vector<std::string>{
                  "SetLoadingTime", "ToolSelected 1", "ToolSelected 3", "BlockAdded Brick 3",
                  "MultipleBlocksRemoved 2 3", "NpcInteractionMade Villager", "StartFlyTimer",
                  "StopFlyTimer", "play_game testworld", "SendAnalyticsEvents testworld 0",
                  "new play_game voxel testworld world_selector", "new visit testworld",
                  "SetLoadingTime 0", "ToolSelected 3"}));
}

TEST_F(PlaySessionTest, TheVisitForcesPlaySettingsAndLeavingRestoresThem) {
    CreateSession({.supportedLanguages = {"en", "pt"}});
    EXPECT_EQ(services->antiAliasing, 0);
    EXPECT_EQ(services->targetFrameRate, 60);
    EXPECT_FALSE(services->listenerActive);
    EXPECT_TRUE(services->musicPlaying);
    EXPECT_EQ(services->resolver, session);
    EXPECT_EQ(Platform::ShaderGlobals::GetGlobalFloat("_Curvature"), 0.004f);
    EXPECT_EQ(crashCalls, std::vector<std::string>{"log Voxel World loaded testworld"});
    ASSERT_TRUE(RunUntilHandedOver());
    EXPECT_TRUE(services->multiTouch);

    // The cast selects the overload that destroys a component rather than a scene object. A frame
    // runs before the checks, and `session` must not be used after it.
    engine.Destroy(static_cast<Platform::Component&>(*session));
    engine.RunFrame(Frame);
    EXPECT_EQ(services->antiAliasing, 4);
    EXPECT_EQ(services->targetFrameRate, 30);
    EXPECT_FALSE(services->multiTouch);
    EXPECT_TRUE(services->listenerActive);
    EXPECT_FALSE(services->musicPlaying);
    EXPECT_EQ(services->resolver, nullptr);
    EXPECT_TRUE(skills->listeners.empty());
    EXPECT_TRUE(skills->respawn.empty());
}

TEST_F(PlaySessionTest, LanguagesNarrowToTheSceneListElseEnglish) {
    struct Case {
        std::vector<std::string> supported;
        const char* code;
        const char* expected;
    };
    // A code is kept only when the scene's list holds it. Otherwise the answer is en, even for a
    // list such as {"pt"} that lacks en itself.
    const Case cases[] = {
        {{"en", "pt"}, "pt", "pt"},
        {{"en"}, "pt", "en"},
        {{"pt"}, "fr", "en"},
        {{}, "en", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CreateSession({.supportedLanguages = c.supported});
        EXPECT_EQ(session->FilterSupportedLanguage(c.code), c.expected);
        EndSession();
    }
}

}  // namespace
}  // namespace VoxelGame::Testing
