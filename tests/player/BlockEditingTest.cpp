/*
 * Taps on blocks in a small scene and checks what follows in the world, in the announcements and
 * in the highlight. A test usually places a block, selects the type to build with, aims the camera
 * and taps. It then reads the cell, the listener's list of created types and the marker's position
 * and colour. The first test covers the camera rays that turn a screen point into a line through
 * the world.
 */
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "platform/render/Material.h"
#include "player/SkillsScene.h"
#include "render/TwoState3DModel.h"

namespace VoxelGame::Character::Testing {
namespace {

using Ziv::Broadcaster::MessageBroadcaster;
using Ziv::Broadcaster::WorldCreationFinishedMessage;

// Fills x 4 to 5, y 10 to 11 and z 7 to 8, so its top face is at y = 11 and the cell on top of it
// is {4, 11, 7}.
const Vector3i Target{4, 10, 7};
// Straight down onto the middle of the target's top face.
const glm::vec3 AboveTarget{4.5f, 14.0f, 7.5f};
const glm::vec3 Down{0.0f, -1.0f, 0.0f};

// A hidden marker is at the origin, so the tests take a zero position to mean that nothing is
// shown.
glm::vec3 MarkerPosition(const SkillsScene& scene) {
    return scene.skills->Highlight().Marker()->GetTransform().Position();
}

glm::vec4 MarkerColor(const SkillsScene& scene) {
    return scene.skills->Highlight().Material()->GetColor(FaceHighlight::ColorProperty);
}

TEST(BlockEditingTest, ScreenPointsGiveRaysThatProjectBackOntoThem) {
    SkillsScene scene;
    // Half of this size, 500 by 300, is what turns clip coordinates back into pixels below.
    scene.camera->SetPixelSize(1000, 600);
    scene.Aim({3.0f, 12.0f, -4.0f}, {0.3f, -0.4f, 1.0f});
    for (const glm::vec2 pixel :
         {glm::vec2(500, 300), glm::vec2(0, 0), glm::vec2(1000, 600), glm::vec2(130, 570)}) {
        SCOPED_TRACE(testing::Message() << pixel.x << ", " << pixel.y);
        const Platform::Camera::Ray ray = scene.camera->ScreenPointToRay(pixel);
        // Any point on the ray must land on the same pixel; 7 units along it is an arbitrary
        // choice.
        const glm::vec4 clip =
            scene.camera->CullingMatrix() * glm::vec4(ray.origin + ray.direction * 7.0f, 1.0f);
        // After the division by w the screen spans -1 to 1. Pixel (130, 570) is at (-0.74, 0.9),
        // and (-0.74 + 1) * 500 gives 130 again.
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        EXPECT_NEAR((ndc.x + 1.0f) * 500.0f, pixel.x, 0.01f);
        EXPECT_NEAR((ndc.y + 1.0f) * 300.0f, pixel.y, 0.01f);
        // The ray starts on the near plane, which has depth -1 here, and not at the eye. Distances
        // measured along the ray therefore begin there.
        const glm::vec4 nearClip = scene.camera->CullingMatrix() * glm::vec4(ray.origin, 1.0f);
        EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
    }
}

TEST(BlockEditingTest, TapsPlaceIntoTheCellAndHalfThatTheTouchedFaceGives) {
    // The announced type and the one left in the cell are listed apart because they differ when
    // two halves merge.
    struct Case {
        const char* name;
        BlockType touched;
        BlockType selected;
        glm::vec3 eye;
        glm::vec3 direction;
        Vector3i cell;
        BlockType reported;
        BlockType result;
    };
    // From x = 8 this direction meets the east face of the target at x = 5, so the new block goes
    // into cell {5, 10, 7}.
    const glm::vec3 west{-1.0f, 0.0f, 0.0f};
    // The touched spot decides which half is placed, whichever half is selected. On a top face it
    // is the bottom half. On a side it depends on the height within the cell: 10.3 is in the lower
    // part and gives the bottom half, 10.8 gives the top one. On a bottom half the block goes into
    // the same cell: a top half is announced, but the cell ends up as full brick.
    const Case cases[] = {
        {"top of stone",
         BlockType::Stone,
         BlockType::Brick,
         AboveTarget,
         Down,
         {4, 11, 7},
         BlockType::Brick,
         BlockType::Brick},
        {"half on top of stone",
         BlockType::Stone,
         BlockType::HalfTopBrick,
         AboveTarget,
         Down,
         {4, 11, 7},
         BlockType::HalfBottomBrick,
         BlockType::HalfBottomBrick},
        {"east side low",
         BlockType::Stone,
         BlockType::HalfTopBrick,
         {8.0f, 10.3f, 7.5f},
         west,
         {5, 10, 7},
         BlockType::HalfBottomBrick,
         BlockType::HalfBottomBrick},
        {"east side high",
         BlockType::Stone,
         BlockType::HalfBottomBrick,
         {8.0f, 10.8f, 7.5f},
         west,
         {5, 10, 7},
         BlockType::HalfTopBrick,
         BlockType::HalfTopBrick},
        {"top of a bottom half",
         BlockType::HalfBottomBrick,
         BlockType::HalfTopBrick,
         AboveTarget,
         Down,
         {4, 10, 7},
         BlockType::HalfTopBrick,
         BlockType::Brick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so the world and the list of created blocks start afresh.
        SkillsScene scene;
        scene.Place(Target, c.touched);
        scene.SelectBlock(c.selected);
        scene.Aim(c.eye, c.direction);

        scene.Tap();

        EXPECT_EQ(scene.TypeAt(c.cell), c.result);
        EXPECT_EQ(scene.listener.created, std::vector<BlockType>{c.reported});
        // The marker surrounds the cell that was filled, not the block that was touched: for the
        // first case its centre is (4.5, 11.5, 7.5).
        EXPECT_EQ(MarkerPosition(scene), static_cast<glm::vec3>(c.cell) + glm::vec3(0.5f));
        EXPECT_EQ(MarkerColor(scene), glm::vec4(1.0f));
    }
}

TEST(BlockEditingTest, TapsThatTouchNothingCloseEnoughPlaceNothingAndShowNothing) {
    struct Case {
        const char* name;
        glm::vec3 eye;
        glm::vec3 direction;
        bool character;
    };
    // For the case beyond the reach the eye is Range + 0.5 above the top face at 11. Even counted
    // from the near plane, 0.3 further down, the face is still 0.2 too far.
    const Case cases[] = {
        // 1.5 from the near plane, 0.3 in front of the eye.
        {"surface 1.5 away", {4.5f, 12.8f, 7.5f}, Down, false},
        {"the sky", {4.5f, 14.0f, 7.5f}, {0.0f, 1.0f, 0.0f}, false},
        {"beyond the reach", {4.5f, 11.0f + SkillsScene::Range + 0.5f, 7.5f}, Down, false},
        {"a character in the way", AboveTarget, Down, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillsScene scene;
        scene.Place(Target, BlockType::Stone);
        if (c.character) {
            // Stands in the ray's path between the eye at 14 and the top face at 11, so the ray
            // meets the character before the stone.
            Platform::SceneObject& npc = scene.engine.CreateObject("Npc");
            npc.SetTag("NPC");
            npc.GetTransform().SetPosition({4.5f, 12.5f, 7.5f});
            npc.AddComponent<Platform::BoxCollider>();
        }
        scene.Aim(c.eye, c.direction);

        scene.Tap();

        EXPECT_EQ(scene.TypeAt({4, 11, 7}), BlockType::Air);
        EXPECT_EQ(scene.TypeAt({4, 13, 7}), BlockType::Air);
        EXPECT_TRUE(scene.listener.created.empty());
        EXPECT_EQ(MarkerPosition(scene), glm::vec3(0.0f));
    }
}

TEST(BlockEditingTest, TappingADoorOpensAndClosesItWhileATableTakesABlockOnTop) {
    SkillsScene scene;
    Block& door = scene.world(10, 5, 10);
    door.SetType(BlockType::DoorZNorth);
    door.Spawn3DModel();
    Block& table = scene.world(20, 5, 20);
    table.SetType(BlockType::TableZNorth);
    table.Spawn3DModel();
    scene.Run(1);
    // Gives null for a model of another class, hence the assertion before the state is read.
    auto* model = dynamic_cast<VoxelEngine::TwoState3DModel*>(door.ModelInstance());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->CurrentState(), VoxelEngine::TwoState3DModel::ModelState::First);

    scene.Aim({10.5f, 6.0f, 14.0f}, {0.0f, 0.0f, -1.0f});
    scene.Tap();
    EXPECT_EQ(model->CurrentState(), VoxelEngine::TwoState3DModel::ModelState::Second);
    scene.Run(30);
    // The camera has not moved, so this tap goes down the same ray as the one that opened the
    // door.
    scene.Tap();
    EXPECT_EQ(model->CurrentState(), VoxelEngine::TwoState3DModel::ModelState::First);
    // The cell in front of the door, on the side the ray comes from, where a tap on an ordinary
    // block would have built.
    EXPECT_EQ(scene.TypeAt({10, 5, 11}), BlockType::Air);
    EXPECT_TRUE(scene.listener.created.empty());

    scene.Run(30);
    scene.Aim({20.5f, 9.0f, 20.5f}, Down);
    scene.Tap();
    // No type was selected in this test, so the tap places grass, the scene's initial choice.
    EXPECT_EQ(scene.TypeAt({20, 6, 20}), BlockType::Grass);
    EXPECT_EQ(scene.listener.created, std::vector<BlockType>{BlockType::Grass});
}

TEST(BlockEditingTest, AFurnitureBlockWithoutRoomShowsARedBoxOfItsSize) {
    struct Case {
        const char* name;
        bool blocked;
    };
    for (const Case& c : {Case{"room", false}, Case{"blocked", true}}) {
        SCOPED_TRACE(c.name);
        SkillsScene scene;
        scene.Place(Target, BlockType::Stone);
        if (c.blocked) {
            // Directly east of the cell the tap would fill, and within the extra room that the bed
            // needs.
            scene.Fill({5, 11, 7}, {5, 11, 7}, BlockType::Stone);
        }
        scene.SelectBlock(BlockType::BedXEast);
        scene.Aim(AboveTarget, Down);

        scene.Tap();

        const BlockType placed = scene.TypeAt({4, 11, 7});
        if (!c.blocked) {
            // The placed bed need not be the selected variant, so the test asks just for a
            // furniture type and for an announcement that agrees with the cell.
            EXPECT_TRUE(VoxelEngine::BlockTypes::Is3DModelOnly(placed));
            EXPECT_EQ(scene.listener.created, std::vector<BlockType>{placed});
            EXPECT_EQ(MarkerPosition(scene), glm::vec3(0.0f));
            continue;
        }
        EXPECT_EQ(placed, BlockType::Air);
        EXPECT_TRUE(scene.listener.created.empty());
        // The fill spans x + 1 .. x + 2: centre (1.5, 0, 0), size (2, 1, 1).
        const glm::vec3 position = MarkerPosition(scene);
        // The cell's centre (4.5, 11.5, 7.5) plus the fill's centre gives x = 6. The box is lifted
        // by 0.02 and is 0.05 larger than the fill along the axes checked below.
        EXPECT_NEAR(position.x, 6.0f, 1e-5f);
        EXPECT_NEAR(position.y, 11.52f, 1e-5f);
        EXPECT_NEAR(position.z, 7.5f, 1e-5f);
        const glm::vec3 scale = scene.skills->Highlight().Marker()->GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, 2.05f, 1e-5f);
        EXPECT_NEAR(scale.y, 1.05f, 1e-5f);
        EXPECT_EQ(MarkerColor(scene), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    }
}

TEST(BlockEditingTest, TheTouchAreaWakesWithTheWorldAndItsTapsPlaceBlocks) {
    SkillsScene scene;
    scene.Place(Target, BlockType::Stone);
    scene.Aim(AboveTarget, Down);
    Platform::SceneObject* touchArea = &scene.player->GetTransform().Find("TouchArea")->Object();
    auto* events = touchArea->GetComponent<VoxelEngine::Events::VoxelInputEvents>();
    // Touches must not reach the skills while the world is still being built.
    EXPECT_FALSE(touchArea->ActiveSelf());
    EXPECT_FALSE(scene.skills->WorldCreated());

    MessageBroadcaster::Instance().BroadcastMessage(WorldCreationFinishedMessage{});
    EXPECT_TRUE(touchArea->ActiveSelf());
    EXPECT_TRUE(scene.skills->WorldCreated());

    Platform::Ui::PointerEventData pointer;
    pointer.position = SkillsScene::Middle;
    // Down and up at one point with two frames between them count as a tap, not as a long press.
    events->OnPointerDown(pointer);
    scene.Run(2);
    events->OnPointerUp(pointer);
    EXPECT_EQ(scene.TypeAt({4, 11, 7}), BlockType::Grass);
    EXPECT_EQ(scene.listener.created, std::vector<BlockType>{BlockType::Grass});
}

}  // namespace
}  // namespace VoxelGame::Character::Testing
