#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <string>
#include <thread>

#include "assets/AssetBundleCache.h"
#include "assets/RegisterAssetDecoders.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "common/MessageBroadcaster.h"
#include "common/Messages.h"
#include "content/BuiltContent.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeClassRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/GlTestContext.h"
#include "platform/render/gl/SceneRenderer.h"
#include "player/CharacterSkills.h"
#include "render/ChunkObject.h"
#include "render/TwoState3DModel.h"
#include "scenes/GameComponents.h"
#include "services/PluginAndroid.h"
#include "session/VoxelWorldController.h"
#include "ui/UiAssetLoader.h"
#include "voxel/BlockTypes.h"
#include "voxel/ScopedDataFolder.h"
#include "voxel/World.h"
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
    ASSERT_TRUE(WaitForWorld(*session));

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

// The player's tap places a door on the ground; a tap on the door opens it, which needs the
// scene's object pool for the model and the model's colliders for the ray.
TEST_F(WorldSceneTest, ATapPlacesADoorAndATapOnItOpensIt) {
    VoxelWorldController* session = OpenHarbour();
    ASSERT_NE(session, nullptr);
    auto* skills = engine.FindObjectOfType<Character::CharacterSkills>();
    Platform::Camera* camera = Platform::Camera::Main();
    ASSERT_TRUE(skills && camera);
    camera->SetPixelSize(1000, 1000);
    VoxelEngine::World& world = *session->GetWorld();
    const glm::vec3 eye = camera->GetTransform().Position();
    // A cleared patch of ground three cells ahead.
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
    const auto tapAt = [&](const glm::vec3& point) {
        const glm::vec3 forward = glm::normalize(point - camera->GetTransform().Position());
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
        camera->GetTransform().SetRotation(
            glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward)));
        skills->CreateBlockCallback({500, 500});
    };
    Ziv::Broadcaster::MessageBroadcaster::Instance().BroadcastMessage(
        Ziv::Broadcaster::ChangeBlockMessage(VoxelEngine::BlockType::DoorZNorth));
    engine.RunFrames(30, 1.0f / 30);
    tapAt(static_cast<glm::vec3>(ground) + glm::vec3(0.5f, 1.0f, 0.5f));
    engine.RunFrames(5, 1.0f / 30);

    VoxelEngine::Block& door = world(ground + VoxelEngine::Vector3i(0, 1, 0));
    ASSERT_TRUE(VoxelEngine::BlockTypes::Is3DModelOnly(door.Type()));
    auto* model = dynamic_cast<VoxelEngine::TwoState3DModel*>(door.ModelInstance());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->CurrentState(), VoxelEngine::TwoState3DModel::ModelState::First);
    engine.RunFrames(30, 1.0f / 30);
    tapAt(static_cast<glm::vec3>(ground) + glm::vec3(0.5f, 1.5f, 0.5f));
    EXPECT_EQ(model->CurrentState(), VoxelEngine::TwoState3DModel::ModelState::Second);
}

// A tree grown on the spawn point, or a house built over it, holds the body inside blocks whose
// hollow colliders it would fall through: the respawn lifts it above them, and it lands on top.
TEST_F(WorldSceneTest, ARespawnIntoBlocksLiftsThePlayerOntoThem) {
    VoxelWorldController* session = OpenHarbour();
    ASSERT_NE(session, nullptr);
    VoxelEngine::World& world = *session->GetWorld();
    const glm::vec3 spawn = VoxelEngine::BaseWorldController::SelectedWorldData()->SpawnPosition();
    const int x = int(std::floor(spawn.x));
    const int z = int(std::floor(spawn.z));
    const int top = int(std::floor(spawn.y)) + 2;
    for (int y = 1; y <= top; ++y) {
        world(x, y, z).SetType(VoxelEngine::BlockType::Wood);
        world.RefreshChunkMesh(&world(x, y, z), nullptr);
    }
    engine.RunFrames(5, 1.0f / 30);
    Platform::Transform& player = *Platform::Camera::Main()->GetTransform().Parent();
    player.SetPosition({spawn.x, -1.0f, spawn.z});
    engine.RunFrames(90, 1.0f / 30);

    const float foot = player.Position().y - 0.9f;
    EXPECT_GT(foot, top + 1.0f - 0.01f);
    EXPECT_LT(foot, top + 1.2f);
    EXPECT_FLOAT_EQ(player.Position().x, spawn.x);
}

// The world scene drawn every frame by the OpenGL backend into a small off-screen target, as the
// game's window draws it.
class WorldSceneDrawTest : public WorldSceneTest {
protected:
    WorldSceneDrawTest() { renderer.Install(target); }

    Platform::GL::EglContext& context = Platform::GL::TestContext();
    Platform::GL::FrameTarget target{160, 90};
    Platform::GL::SceneRenderer renderer{engine};
};

// Where a chunk object's mesh lies in the world.
glm::vec3 CentreOf(const VoxelEngine::ChunkObject& chunkObject) {
    const Platform::Mesh::Bounds& bounds = chunkObject.ChunkMesh()->GetBounds();
    return glm::vec3(chunkObject.GetTransform().LocalToWorldMatrix() *
                     glm::vec4((bounds.min + bounds.max) * 0.5f, 1.0f));
}

TEST_F(WorldSceneDrawTest, AChunkMeshGoesToTheGpuOnlyWhenItIsDrawnAndHasChanged) {
    VoxelWorldController* session = OpenHarbour();
    ASSERT_NE(session, nullptr);
    engine.RunFrames(30, 1.0f / 30);
    for (int frame = 0; frame < 3; ++frame) {
        engine.RunFrame(1.0f / 30);
        EXPECT_GT(renderer.Stats().Visible, 0);
        EXPECT_EQ(renderer.Stats().Uploads, 0) << "nothing changed, frame " << frame;
    }

    // A chunk wholly behind the camera, rebuilt: culled, it keeps its old copy.
    Platform::Camera& camera = *Platform::Camera::Main();
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();
    VoxelEngine::ChunkObject* behind = nullptr;
    for (VoxelEngine::ChunkObject* chunkObject :
         engine.FindObjectsOfType<VoxelEngine::ChunkObject>()) {
        if (chunkObject->ChunkMesh() != nullptr && chunkObject->ChunkMesh()->Quads(0).size() > 0 &&
            glm::dot(CentreOf(*chunkObject) - eye, forward) < -2.0f * VoxelEngine::Chunk::Size) {
            behind = chunkObject;
            break;
        }
    }
    ASSERT_NE(behind, nullptr);
    const Platform::Mesh& mesh = *behind->ChunkMesh();
    const std::uint64_t built = mesh.Revision();
    const std::uint64_t uploaded = renderer.UploadedRevision(mesh);
    const VoxelEngine::Chunk& chunk = *behind->GetChunk();
    session->GetWorld()->RefreshChunkMeshByIndex({chunk.Wx() / VoxelEngine::Chunk::Size,
                                                  chunk.Wy() / VoxelEngine::Chunk::Size,
                                                  chunk.Wz() / VoxelEngine::Chunk::Size});
    engine.RunFrames(4, 1.0f / 30);
    ASSERT_GT(mesh.Revision(), built) << "rebuilt";
    EXPECT_EQ(renderer.UploadedRevision(mesh), uploaded) << "not uploaded while culled";
    EXPECT_EQ(renderer.Stats().Uploads, 0);

    // Drawn by a camera looking the other way, it is uploaded.
    auto& back = engine.CreateObject("Back").AddComponent<Platform::Camera>();
    back.SetFarClipPlane(camera.FarClipPlane());
    back.GetTransform().SetPosition(eye);
    back.GetTransform().SetRotation(camera.GetTransform().Rotation() *
                                    glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    ASSERT_TRUE(renderer.Capture(back, 160, 90).has_value());
    EXPECT_EQ(renderer.UploadedRevision(mesh), mesh.Revision());
}

}  // namespace
}  // namespace VoxelGame
