#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "common/MessageBroadcaster.h"
#include "common/Messages.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeClassRegistry.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/GlTestContext.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/ui/UiSystem.h"
#include "player/CharacterSkills.h"
#include "player/CharacterTool.h"
#include "render/TwoState3DModel.h"
#include "session/VoxelWorldController.h"
#include "session/WorldSceneFixture.h"
#include "voxel/BlockTypes.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"

namespace VoxelGame {
namespace {

class WorldSceneTest : public WorldSceneFixture {};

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
    VoxelEngine::World& world = *session->GetWorld();
    const VoxelEngine::Vector3i ground = ClearGroundAhead(world);
    ChooseBlock(VoxelEngine::BlockType::DoorZNorth);
    TapAt(static_cast<glm::vec3>(ground) + glm::vec3(0.5f, 1.0f, 0.5f));
    engine.RunFrames(5, 1.0f / 30);

    VoxelEngine::Block& door = world(ground + VoxelEngine::Vector3i(0, 1, 0));
    ASSERT_TRUE(VoxelEngine::BlockTypes::Is3DModelOnly(door.Type()));
    auto* model = dynamic_cast<VoxelEngine::TwoState3DModel*>(door.ModelInstance());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->CurrentState(), VoxelEngine::TwoState3DModel::ModelState::First);
    engine.RunFrames(30, 1.0f / 30);
    TapAt(static_cast<glm::vec3>(ground) + glm::vec3(0.5f, 1.5f, 0.5f));
    EXPECT_EQ(model->CurrentState(), VoxelEngine::TwoState3DModel::ModelState::Second);
}

// Water the player places on the ground spreads over it, as the edits of play let it flow.
TEST_F(WorldSceneTest, WaterPlacedInPlayFlowsOverTheGround) {
    VoxelWorldController* session = OpenHarbour();
    ASSERT_NE(session, nullptr);
    VoxelEngine::World& world = *session->GetWorld();
    const VoxelEngine::Vector3i ground = ClearGroundAhead(world);
    ChooseBlock(VoxelEngine::BlockType::Water);
    TapAt(static_cast<glm::vec3>(ground) + glm::vec3(0.5f, 1.0f, 0.5f));
    engine.RunFrames(150, 1.0f / 30);

    int wet = 0;
    for (int x = ground.x - 2; x <= ground.x + 2; ++x) {
        for (int z = ground.z - 2; z <= ground.z + 2; ++z) {
            wet += world(x, ground.y + 1, z).Type() == VoxelEngine::BlockType::Water ? 1 : 0;
        }
    }
    EXPECT_GE(wet, 13) << "the diamond of radius two around the placed water";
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

// Where a held tool's model shows on the picture: its rectangle in normalised device coordinates
// (-1..1, y up), clipped to the picture, and the nearest distance of its vertices.
struct ScreenBounds {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    float nearest = std::numeric_limits<float>::max();

    // The share of the picture.
    float Cover() const {
        const glm::vec2 size = glm::max(glm::min(max, 1.0f) - glm::max(min, -1.0f), 0.0f);
        return size.x * size.y / 4.0f;
    }
    void Add(const ScreenBounds& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
        nearest = std::min(nearest, other.nearest);
    }
};

ScreenBounds ModelBounds(const Platform::SceneObject& tool, const Platform::Camera& camera) {
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    std::vector<Platform::MeshRenderer*> renderers;
    tool.GetComponentsInChildren(renderers);
    ScreenBounds bounds;
    for (Platform::MeshRenderer* renderer : renderers) {
        if (renderer->Object().GetComponent<Platform::BoxMesh>() == nullptr) {
            continue;  // an effect, not the model
        }
        const glm::mat4 toClip = viewProjection * renderer->GetTransform().LocalToWorldMatrix();
        for (const glm::vec3& vertex : renderer->DrawnMesh().Vertices()) {
            const glm::vec4 clip = toClip * glm::vec4(vertex, 1.0f);
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            bounds.min = glm::min(bounds.min, ndc);
            bounds.max = glm::max(bounds.max, ndc);
            bounds.nearest = std::min(bounds.nearest, clip.w);
        }
    }
    return bounds;
}

// Each tool in hand, idle and while used, stays in the lower right quarter of the picture at
// 16:9 and at 4:3, in front of the near plane, and covers at most a tenth of the picture.
TEST_F(WorldSceneTest, TheHeldToolKeepsToTheLowerRightCornerAndATenthOfThePicture) {
    ASSERT_NE(OpenHarbour(), nullptr);
    auto* skills = engine.FindObjectOfType<Character::CharacterSkills>();
    Platform::Camera* camera = Platform::Camera::Main();
    ASSERT_TRUE(skills && camera);
    using Tools = ToolData::Tools;
    const glm::ivec2 pictures[] = {{1920, 1080}, {1440, 1080}};
    for (const Tools type : {Tools::Pickaxe, Tools::TNT, Tools::Drill}) {
        SCOPED_TRACE(testing::Message() << "tool " << int(type));
        Ziv::Broadcaster::MessageBroadcaster::Instance().BroadcastMessage(
            Ziv::Broadcaster::ChangeToolMessage(type));
        engine.RunFrame(1.0f / 30);
        Character::CharacterTool* tool = skills->ToolsController().CurrentTool();
        ASSERT_TRUE(tool != nullptr && tool->ToolType() == type);
        for (const glm::ivec2& picture : pictures) {
            SCOPED_TRACE(testing::Message() << picture.x << " x " << picture.y);
            camera->SetPixelSize(picture.x, picture.y);
            ScreenBounds seen;
            // Two seconds of the idle clip, then one use.
            for (int frame = 0; frame < 90; ++frame) {
                if (frame == 60) {
                    tool->Play();
                }
                engine.RunFrame(1.0f / 30);
                seen.Add(ModelBounds(tool->Object(), *camera));
            }
            EXPECT_GE(seen.min.x, 0.0f) << "right half";
            EXPECT_LE(seen.max.y, 0.0f) << "lower half";
            EXPECT_GT(seen.Cover(), 0.02f) << "seen at all";
            EXPECT_LE(seen.Cover(), 0.1f);
            EXPECT_GT(seen.nearest, camera->NearClipPlane());
        }
    }
}

// The world scene drawn by OpenGL with its interface at 1280 x 720, as the window draws it, once
// the world has loaded and the loading screen has gone.
class WorldScenePictureTest : public WorldSceneTest {
protected:
    static constexpr int Width = 1280;
    static constexpr int Height = 720;

    WorldScenePictureTest() {
        Platform::ShaderGlobals::Reset();
        Platform::RenderSettings::Reset();
    }
    ~WorldScenePictureTest() override {
        engine.renderStage = nullptr;
        Platform::ShaderGlobals::Reset();
        Platform::RenderSettings::Reset();
    }

    bool Open() {
        if (OpenHarbour() == nullptr) {
            return false;
        }
        engine.RunFrames(60, 1.0f / 30);
        _renderer.Install(_target);
        return true;
    }
    // A frame that advances no time.
    Platform::Image Picture() {
        engine.RunFrame(0.0f);
        return _target.ReadImage();
    }

    struct Difference {
        int pixels = 0;
        int outsideLowerRight = 0;  // of those pixels
    };
    static Difference Compare(const Platform::Image& a, const Platform::Image& b) {
        Difference difference;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const std::size_t at = 4 * (std::size_t(y) * Width + x);
                if (!std::equal(&a.Pixels[at], &a.Pixels[at] + 3, &b.Pixels[at])) {
                    ++difference.pixels;
                    difference.outsideLowerRight += x < Width / 2 || y < Height / 2;
                }
            }
        }
        return difference;
    }

    Platform::GL::EglContext& _context = Platform::GL::TestContext();
    Platform::Ui::UiSystem _ui{engine};
    Platform::GL::FrameTarget _target{Width, Height};
    Platform::GL::SceneRenderer _renderer{engine, &_ui};
};

// Played with the keyboard and the mouse, the on-screen controls draw nothing and the held tool
// takes a small part of the lower right quarter; under touch the controls show.
TEST_F(WorldScenePictureTest, OnTheDesktopOnlyASmallToolInTheCornerCoversTheView) {
    ASSERT_TRUE(Open());
    auto* skills = engine.FindObjectOfType<Character::CharacterSkills>();
    Platform::SceneObject* controls = engine.Find("Controls");
    ASSERT_TRUE(skills && controls && skills->ToolsController().CurrentTool());
    const Platform::Image touch = Picture();
    engine.Input().SetLastSource(Platform::InputSource::KeyboardMouse);
    const Platform::Image desktop = Picture();
    skills->ToolsController().CurrentTool()->Object().SetActive(false);
    const Platform::Image emptyHand = Picture();
    controls->SetActive(false);
    const Platform::Image noControls = Picture();

    const int picture = Width * Height;
    EXPECT_GT(Compare(touch, desktop).pixels, picture / 50) << "the controls under touch";
    EXPECT_EQ(Compare(emptyHand, noControls).pixels, 0) << "hidden controls";
    const Difference tool = Compare(desktop, emptyHand);
    EXPECT_GT(tool.pixels, picture / 100);
    EXPECT_LE(tool.pixels, picture / 10);
    EXPECT_EQ(tool.outsideLowerRight, 0);
}

}  // namespace
}  // namespace VoxelGame
