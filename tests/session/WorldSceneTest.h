#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <optional>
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
#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeClassRegistry.h"
#include "platform/render/Camera.h"
#include "scenes/GameComponents.h"
#include "services/PluginAndroid.h"
#include "session/VoxelWorldController.h"
#include "ui/UiAssetLoader.h"
#include "voxel/ScopedDataFolder.h"
#include "voxel/World.h"

namespace VoxelGame {

inline constexpr const char* WorldBundle = "voxelplayerworldembedded_v1";
inline constexpr const char* SceneBundle = "tarrowindscenes";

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
            ZivGames::AssetBundleSystem::AssetBundleCache::CacheAssetBundle(
                bundle, Platform::AssetBundle::LoadFromFile(Testing::EmbeddedBundleFile(bundle)));
        }
    }
    ~WorldSceneTest() override {
        for (const char* bundle : {WorldBundle, SceneBundle}) {
            ZivGames::AssetBundleSystem::AssetBundleCache::UnloadAssetBundle(bundle);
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

    // Runs frames until the session has built the world.
    bool WaitForWorld(VoxelWorldController& session) {
        // The save file is read on a worker thread, which a busy machine may start late.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!session.FinishedWorldLoad() && std::chrono::steady_clock::now() < deadline) {
            engine.RunFrame(1.0f / 30);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return session.FinishedWorldLoad();
    }

    // The harbour's world scene once its world has loaded; null, with a failure, otherwise.
    VoxelWorldController* OpenHarbour() {
        ChooseWorld("harbour");
        engine.Scenes().LoadScene("TarrowindPlayer");
        auto* session = engine.FindObjectOfType<VoxelWorldController>();
        if (session == nullptr || !WaitForWorld(*session)) {
            ADD_FAILURE() << "the harbour's world did not load";
            return nullptr;
        }
        return session;
    }

    // A cleared patch of stone ground three cells ahead of the camera, five cells wide with four
    // of air above; its centre cell.
    VoxelEngine::Vector3i ClearGroundAhead(VoxelEngine::World& world) {
        const glm::vec3 eye = Platform::Camera::Main()->GetTransform().Position();
        const VoxelEngine::Vector3i ground(int(eye.x) + 3, int(eye.y) - 3, int(eye.z));
        for (int x = ground.x - 2; x <= ground.x + 2; ++x) {
            for (int z = ground.z - 2; z <= ground.z + 2; ++z) {
                world(x, ground.y, z).SetType(VoxelEngine::BlockType::Stone);
                for (int y = ground.y + 1; y <= ground.y + 4; ++y) {
                    world(x, y, z).SetType(VoxelEngine::BlockType::Air);
                }
                world.RefreshChunkMesh(&world(x, ground.y, z), nullptr);
            }
        }
        engine.RunFrames(5, 1.0f / 30);
        return ground;
    }

    // Turns the main camera to the point, which the middle of a 1000 x 1000 view then shows.
    static void LookAt(const glm::vec3& point) {
        Platform::Camera& camera = *Platform::Camera::Main();
        camera.SetPixelSize(1000, 1000);
        const glm::vec3 forward = glm::normalize(point - camera.GetTransform().Position());
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
        camera.GetTransform().SetRotation(
            glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward)));
    }

    static std::string CrashClassName() {
        return ZivGames::NativePlugins::PluginAndroid::JavaPackageName() +
               ".CrashlyticsPluginBridgeInterface";
    }

    VoxelEngine::ScopedDataFolder folder;
    Platform::LogCapture log;
    Platform::Engine engine;
};

}  // namespace VoxelGame
