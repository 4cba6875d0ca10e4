#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "assets/AssetBundleCache.h"
#include "assets/RegisterAssetDecoders.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "common/CommonComponents.h"
#include "content/BuiltContent.h"
#include "platform/anim/AnimComponents.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeClassRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "render/ModelComponents.h"
#include "render/PerformanceManagerComponents.h"
#include "render/RenderGameComponents.h"
#include "services/PluginAndroid.h"
#include "session/SessionComponents.h"
#include "session/VoxelWorldController.h"
#include "terrain/TerrainComponents.h"
#include "ui/UiAssetLoader.h"
#include "voxel/ScopedDataFolder.h"
#include "voxel/VoxelComponents.h"
#include "voxel/WorldData.h"

namespace VoxelGame {
namespace {

using ZivGames::AssetBundleSystem::AssetBundleCache;

constexpr const char* WorldBundle = "voxelplayerworldembedded_v1";
constexpr const char* SceneBundle = "tarrowindscenes";

// The built bundles cached, every component kind of the world scene registered and the packed
// catalogue world "harbour" chosen, as the catalogue leaves them before opening the scene.
class WorldSceneTest : public testing::Test {
protected:
    WorldSceneTest() {
        Platform::DeviceInfo device;
        device.ProcessorCount = 8;
        device.SystemMemorySize = 8192;
        Platform::DeviceInfo::Supply(device);
        Platform::NativeClassRegistry::Register(
            CrashClassName(),
            {{"log", [](const Platform::NativeArguments&) { return Platform::NativeValue{}; }}});
        RegisterComponents(engine.Registry());
        ZivGames::AssetBundleSystem::RegisterAssetDecoders();
        RegisterUiAssetDecoders();
        RegisterCatalogueAssetDecoders();
        for (const char* bundle : {WorldBundle, SceneBundle}) {
            AssetBundleCache::CacheAssetBundle(
                bundle, Platform::AssetBundle::LoadFromFile(Testing::EmbeddedBundleFile(bundle)));
        }
    }
    ~WorldSceneTest() override {
        for (const char* bundle : {WorldBundle, SceneBundle}) {
            AssetBundleCache::UnloadAssetBundle(bundle);
        }
        VoxelEngine::BaseWorldController::SetVoxelPlayerData(std::nullopt);
        Platform::NativeClassRegistry::Unregister(CrashClassName());
        Platform::DeviceInfo::Reset();
    }

    static void RegisterComponents(Platform::ComponentRegistry& registry) {
        registry.Register<Platform::Camera>();
        Platform::RegisterRenderComponents(registry);
        Platform::RegisterAnimComponents(registry);
        Platform::Ui::RegisterUiComponents(registry);
        VoxelEngine::RegisterVoxelComponents(registry);
        VoxelEngine::RegisterRenderGameComponents(registry);
        VoxelEngine::RegisterModelComponents(registry);
        VoxelEngine::RegisterPerformanceManagerComponents(registry);
        VoxelEngine::RegisterTerrainComponents(registry);
        VoxelEngine::Utils::RegisterCommonComponents(registry);
        RegisterSessionComponents(registry);
    }

    void ChooseWorld(const std::string& worldId) {
        const auto catalogue = engine.Assets().Find<WorldSelectionList>("WorldSelectionList");
        ASSERT_NE(catalogue, nullptr);
        for (WorldSelectionConfig& config : catalogue->Configs()) {
            if (config.VoxelWorldData()->WorldId() == worldId) {
                VoxelEngine::BaseWorldController::SetVoxelPlayerData(config);
                return;
            }
        }
        FAIL() << "no catalogue world " << worldId;
    }

    static std::string CrashClassName() {
        return ZivGames::NativePlugins::PluginAndroid::JavaPackageName() +
               ".CrashlyticsPluginBridgeInterface";
    }

    VoxelEngine::ScopedDataFolder folder;
    Platform::LogCapture log;
    Platform::Engine engine;
};

TEST_F(WorldSceneTest, ThePackedSceneLoadsTheChosenWorldAndHandsItOver) {
    ChooseWorld("harbour");
    const std::shared_ptr<VoxelEngine::WorldData> data =
        VoxelEngine::BaseWorldController::SelectedWorldData();
    engine.Scenes().LoadScene("TarrowindPlayer");
    auto* session = engine.FindObjectOfType<VoxelWorldController>();
    Platform::SceneObject* loadingScreen = engine.Find("LoadingScreen");
    ASSERT_TRUE(session && loadingScreen);
    // The save file is read on a worker thread, which a busy machine may start late.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!session->FinishedWorldLoad() && std::chrono::steady_clock::now() < deadline) {
        engine.RunFrame(1.0f / 30);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_TRUE(session->FinishedWorldLoad());

    EXPECT_TRUE(log.Contains("[Voxel] Embedded World Loaded in: "));
    for (const Platform::LogLine& line : log.Lines()) {
        EXPECT_NE(line.level, Platform::LogLevel::Error) << line.text;
    }
    EXPECT_EQ(engine.Find("World")->GetTransform().ChildCount(), 24 * 4 * 24);
    const Platform::Camera* camera = Platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Platform::Transform& player = *camera->GetTransform().Parent();
    EXPECT_EQ(player.Object().Name(), "Player");
    EXPECT_EQ(player.Position(), data->SpawnPosition());
    EXPECT_TRUE(engine.Find("PerformanceManager")->ActiveSelf());
    EXPECT_FALSE(loadingScreen->ActiveSelf());
}

}  // namespace
}  // namespace VoxelGame
