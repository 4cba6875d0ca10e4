#include <gtest/gtest.h>

#include <chrono>
#include <glm/geometric.hpp>
#include <string>
#include <thread>

#include "assets/AssetBundleCache.h"
#include "assets/RegisterAssetDecoders.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "content/BuiltContent.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeClassRegistry.h"
#include "platform/render/Camera.h"
#include "scenes/GameComponents.h"
#include "services/PluginAndroid.h"
#include "session/VoxelWorldController.h"
#include "ui/UiAssetLoader.h"
#include "voxel/ScopedDataFolder.h"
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
        RegisterGameComponents(engine.Registry());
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

    void ChooseWorld(const std::string& worldId) {
        const auto catalogue = engine.Assets().Find<WorldSelectionList>("WorldSelectionList");
        ASSERT_NE(catalogue, nullptr);
        WorldSelectionConfig* config = catalogue->FindWorld(worldId);
        ASSERT_NE(config, nullptr) << "no catalogue world " << worldId;
        VoxelEngine::BaseWorldController::SetVoxelPlayerData(*config);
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
    // Put at the spawn point once the world was built, the body has been falling onto the
    // ground since.
    const glm::vec3 spawn = data->SpawnPosition();
    EXPECT_FLOAT_EQ(player.Position().x, spawn.x);
    EXPECT_FLOAT_EQ(player.Position().z, spawn.z);
    EXPECT_LE(player.Position().y, spawn.y);
    EXPECT_GT(player.Position().y, spawn.y - 2.0f);
    // Facing the spawn orientation, which the body's look keeps.
    const glm::vec3 facing = Platform::EulerRotation(data->SpawnOrientation()) * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(player.Forward(), facing), 0.999f);
    EXPECT_TRUE(engine.Find("PerformanceManager")->ActiveSelf());
    EXPECT_FALSE(loadingScreen->ActiveSelf());
}

}  // namespace
}  // namespace VoxelGame
