#include "session/WorldSceneTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <string>

#include "common/MessageBroadcaster.h"
#include "common/Messages.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "player/CharacterSkills.h"
#include "render/TwoState3DModel.h"
#include "session/VoxelWorldController.h"
#include "voxel/BlockTypes.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"

namespace VoxelGame {
namespace {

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
    ASSERT_NE(skills, nullptr);
    VoxelEngine::World& world = *session->GetWorld();
    const VoxelEngine::Vector3i ground = ClearGroundAhead(world);
    const auto tapAt = [&](const glm::vec3& point) {
        LookAt(point);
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

    const auto& body = *player.Object().GetComponent<Platform::CharacterController>();
    const float foot = player.Position().y + body.Center().y - body.Height() / 2;
    EXPECT_GT(foot, top + 1.0f - 0.01f);
    EXPECT_LT(foot, top + 1.2f);
    EXPECT_FLOAT_EQ(player.Position().x, spawn.x);
}

}  // namespace
}  // namespace VoxelGame
