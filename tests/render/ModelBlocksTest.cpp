/*
 * Spawns 3D models for blocks of a small voxel world and checks their light, door state, pooling
 * and removal. The fixture registers model templates and clips with a ModelScene and maps block
 * types to them in a catalogue; tests then place a block, let it spawn its model and read the
 * instance back from the block. Light is set on world cells and reaches a model when it spawns or
 * when Set3DModelLight is called. Door tests advance the engine by quarter-second frames to follow
 * the hinge. Removal sets the block to Air first and destroys the model afterwards, because the
 * filled cells take over the block's type.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "render/ChunkRenderer.h"
#include "render/Custom3DModel.h"
#include "render/ISoundEffectPlayer.h"
#include "render/ModelScene.h"
#include "render/TwoState3DModel.h"

namespace VoxelEngine {
namespace {

using nlohmann::json;
using ModelState = TwoState3DModel::ModelState;

// Ambient light is a cell's light divided by 255, so the minimum of 51 gives 0.2.
constexpr float Dark = Block::MinLight / 255.0f;

json Offset(int x, int y, int z) {
    return {{"x", x}, {"y", y}, {"z", z}};
}

// The extra brace level around the name and value pair makes "floats" an array with one object in
// it.
json Renderer(float ambientLight) {
    return {
        {"type", "Platform.MeshRenderer"},
        {"fields",
         {{"_material", {{"floats", {{{"name", "_AmbientLight"}, {"value", ambientLight}}}}}}}}};
}

// A root with the model component; the model part holds two renderers, and one more renderer
// lies outside it.
json FurnitureTemplate(const std::string& name, const std::string& kind) {
    // _model and _particleSpawnPoint refer to the ids of the children below. The starting
    // brightness of 0.5 differs from the values the light tests expect, so a renderer that was
    // left alone can be told from one that was lit.
    return {
        {"name", name},
        {"components",
         {{{"type", kind}, {"fields", {{"_model", "model"}, {"_particleSpawnPoint", "spawn"}}}}}},
        {"children",
         {{{"name", "Model"},
           {"id", "model"},
           {"components", {Renderer(0.5f)}},
           {"children", {{{"name", "Back"}, {"components", {Renderer(0.5f)}}}}}},
          {{"name", "Shadow"}, {"components", {Renderer(0.5f)}}},
          {{"name", "Spawn"}, {"id", "spawn"}, {"position", {0, 0.25, 0}}}}}};
}

// A door whose hinge the "open" clip turns from 0 to 90 degrees and the "close" clip back.
json DoorTemplate(const std::string& name, const std::string& sound) {
    // _modelAnimation points at the template's own root, which carries the ClipPlayer. The first
    // state uses "close", so a door in its first state is shut.
    json fields = {{"_model", "model"},
                   {"_particleSpawnPoint", "spawn"},
                   {"_modelAnimation", "root"},
                   {"_firstStateAnimation", "close"},
                   {"_secondStateAnimation", "open"}};
    // Without a sound the field is left out of the component altogether.
    if (!sound.empty()) {
        fields["_sound"] = sound;
    }
    // The player knows a clip by its short name, such as "open", while "Clip_Open" is the asset
    // name under which the fixture adds it. Both names have to match their counterparts.
    return {{"name", name},
            {"id", "root"},
            {"components",
             {{{"type", "VoxelEngine.TwoState3DModel"}, {"fields", fields}},
              {{"type", "Platform.ClipPlayer"},
               {"fields",
                {{"_clips",
                  {{{"name", "open"}, {"clip", "Clip_Open"}},
                   {{"name", "close"}, {"clip", "Clip_Close"}}}}}}}}},
            {"children",
             {{{"name", "Model"},
               {"id", "model"},
               {"children", {{{"name", "Hinge"}, {"components", {Renderer(1)}}}}}},
              {{"name", "Spawn"}, {"id", "spawn"}, {"position", {0, 0.5, 0}}}}}};
}

std::string HingeClip(float from, float to) {
    const float slope = (to - from) / 0.5f;
    return json{
        {"curves",
         {{{"path", "Model/Hinge"},
           {"property", "rotation.y"},
           {"keys",
            {{{"time", 0}, {"value", from}, {"inTangent", slope}, {"outTangent", slope}},
             {{"time", 0.5}, {"value", to}, {"inTangent", slope}, {"outTangent", slope}}}}}}}}
        .dump();
}

// Installed while it lives; notes each effect with the door's state when it played.
class RecordingSounds : public ISoundEffectPlayer {
public:
    RecordingSounds() { ISoundEffectPlayer::Install(this); }
    ~RecordingSounds() override { ISoundEffectPlayer::Install(nullptr); }
    // A copy would uninstall the player in its destructor while the original is still in use.
    RecordingSounds(const RecordingSounds&) = delete;
    RecordingSounds& operator=(const RecordingSounds&) = delete;

    void PlaySoundEffect(const std::string& clip, float volume) override {
        // The state is read at the moment of the call, so the note shows whether the door had
        // already changed. It is -1 as long as no door is set.
        const int state = door != nullptr ? static_cast<int>(door->CurrentState()) : -1;
        // The volume is cut to three characters: 1.000000 becomes "1.0".
        played.push_back(clip + " " + std::to_string(volume).substr(0, 3) + " state " +
                         std::to_string(state));
    }

    // Not owned; a test sets it once its door has spawned.
    const TwoState3DModel* door = nullptr;
    std::vector<std::string> played;
};

// Tables and chairs share a plain model, vases a model that keeps its own brightness, doors
// open and close with a sound, windows without one.
class ModelBlocksTest : public ::testing::Test {
protected:
    ModelBlocksTest() {
        // Chair and vase differ only in the component type, so a difference in their light comes
        // from that component.
        scene.AddTemplate("Model_Chair",
                          FurnitureTemplate("Model_Chair", "VoxelEngine.Custom3DModel"));
        scene.AddTemplate("Model_Vase",
                          FurnitureTemplate("Model_Vase", "VoxelEngine.AdditiveCustom3DModel"));
        scene.AddClip("Clip_Open", HingeClip(0, 90));
        scene.AddClip("Clip_Close", HingeClip(90, 0));
        scene.AddTemplate("Model_Door", DoorTemplate("Model_Door", "DoorCreak"));
        scene.AddTemplate("Model_Window", DoorTemplate("Model_Window", ""));
        // One filled cell above the block makes doors and windows two cells high; the bed's offset
        // of -1 on x makes it two cells long instead.
        const json doorFill = {Offset(0, 1, 0)};
        // Table and bed share one template, as do the two doors, so an instance can pass from one
        // block type to another through the pool.
        scene.Catalogue({
            {BlockType::Air, json::object()},
            {BlockType::TableXEast, {{"_model", "Model_Chair"}}},
            {BlockType::BedXEast, {{"_model", "Model_Chair"}, {"_modelFill", {Offset(-1, 0, 0)}}}},
            {BlockType::Vase1X, {{"_model", "Model_Vase"}}},
            {BlockType::DoorXEast, {{"_model", "Model_Door"}, {"_modelFill", doorFill}}},
            {BlockType::DoorZNorth, {{"_model", "Model_Door"}, {"_modelFill", doorFill}}},
            {BlockType::WindowXEast, {{"_model", "Model_Window"}, {"_modelFill", doorFill}}},
        });
    }

    // Returns null if the block has no instance or one of another class, so callers assert on the
    // result before using it.
    Custom3DModel* Spawn(const Vector3i& at, BlockType type) {
        Block& block = scene.Place(at, type);
        block.Spawn3DModel();
        return dynamic_cast<Custom3DModel*>(block.ModelInstance());
    }

    // Reads the model's own list of materials, so it shows nothing about renderers outside the
    // model part.
    static float AmbientLight(const Custom3DModel& model, int renderer = 0) {
        return model.Materials().at(renderer)->GetFloat(Custom3DModel::AmbientLightProperty);
    }

    // The hinge's local y angle in degrees, which is the value that the clips drive.
    static float HingeAngle(const Custom3DModel& door) {
        return Platform::EulerAngles(door.Model()->Find("Hinge")->LocalRotation()).y;
    }

    // Only for doors and windows: the furniture template has no ClipPlayer, and the result is
    // dereferenced unchecked.
    static Platform::ClipPlayer& Player(const Custom3DModel& model) {
        return *model.Object().GetComponent<Platform::ClipPlayer>();
    }

    // GoogleTest builds a new fixture for each test, so world, catalogue and pool start afresh.
    Testing::ModelScene scene;
};

TEST_F(ModelBlocksTest, LightComesFromTheBrightestBlockJustBeyondEachFaceOfTheFootprint) {
    // lit is an offset from the block, and sampled says whether light there should reach the
    // model. With two cells along an axis the samples lie 1.5 from the box's centre: the door's
    // 0.5 gives y = -1 and 2, the bed's -0.5 gives x = -2 and 1. The single cell is sampled at -1
    // and 2 on every axis, so its direct neighbours at +1 do not count.
    struct Case {
        BlockType type;
        Vector3i lit;
        bool sampled;
    };
    const std::vector<Case> cases = {
        // A single cell: the box (0, 0, 0)..(1, 1, 1) reaches one block further up, east, north.
        {BlockType::TableXEast, {0, 2, 0}, true},
        {BlockType::TableXEast, {0, -1, 0}, true},
        {BlockType::TableXEast, {2, 0, 0}, true},
        {BlockType::TableXEast, {-1, 0, 0}, true},
        {BlockType::TableXEast, {0, 0, 2}, true},
        {BlockType::TableXEast, {0, 0, -1}, true},
        {BlockType::TableXEast, {0, 1, 0}, false},
        {BlockType::TableXEast, {1, 0, 0}, false},
        {BlockType::TableXEast, {0, 0, 1}, false},
        {BlockType::TableXEast, {1, 1, 1}, false},
        // The door's box (0, 0.5, 0) size (1, 2, 1): above the upper cell, one block aside.
        {BlockType::DoorXEast, {0, 2, 0}, true},
        {BlockType::DoorXEast, {0, -1, 0}, true},
        {BlockType::DoorXEast, {1, 0, 0}, true},
        {BlockType::DoorXEast, {-1, 0, 0}, true},
        {BlockType::DoorXEast, {0, 0, 1}, true},
        {BlockType::DoorXEast, {0, 0, -1}, true},
        {BlockType::DoorXEast, {0, 3, 0}, false},
        {BlockType::DoorXEast, {1, 1, 0}, false},
        {BlockType::DoorXEast, {2, 0, 0}, false},
        // The bed's box (-0.5, 0, 0) size (2, 1, 1): two blocks west, one block up.
        {BlockType::BedXEast, {0, 1, 0}, true},
        {BlockType::BedXEast, {0, -1, 0}, true},
        {BlockType::BedXEast, {1, 0, 0}, true},
        {BlockType::BedXEast, {-2, 0, 0}, true},
        {BlockType::BedXEast, {0, 0, 1}, true},
        {BlockType::BedXEast, {0, 0, -1}, true},
        {BlockType::BedXEast, {0, 2, 0}, false},
        {BlockType::BedXEast, {-1, 1, 0}, false},
    };
    const Vector3i at{8, 7, 8};
    // One model is spawned per type and reused for all its cases, so a result also depends on the
    // light being read anew each time.
    for (BlockType type : {BlockType::TableXEast, BlockType::DoorXEast, BlockType::BedXEast}) {
        Custom3DModel* model = Spawn(at, type);
        ASSERT_NE(model, nullptr);
        for (const Case& c : cases) {
            if (c.type != type) {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << BlockTypeName(type) << " lit at " << c.lit.x << " "
                                              << c.lit.y << " " << c.lit.z);
            // Just one cell is lit at a time. If it is sampled, the brightest value is 200 and the
            // model gets 200 / 255, about 0.78; otherwise it stays at 0.2.
            scene.world(at + c.lit).SetLight(200);
            scene.world(at).Set3DModelLight();
            EXPECT_FLOAT_EQ(AmbientLight(*model), c.sampled ? 200 / 255.0f : Dark);
            // Darkens the cell again, or its light would carry over into the next case.
            scene.world(at + c.lit).SetLight(Block::MinLight);
        }
        // The type changes before the model goes, so that the filled cells turn to Air too and the
        // next type finds the place empty.
        scene.world(at).SetType(BlockType::Air);
        scene.world(at).Destroy3DModel();
    }
}

TEST_F(ModelBlocksTest, OpenSkyGivesFullLightAndDarknessAFifth) {
    const Vector3i at{4, 4, 4};
    Custom3DModel* model = Spawn(at, BlockType::TableXEast);
    ASSERT_NE(model, nullptr);
    EXPECT_FLOAT_EQ(AmbientLight(*model), 0.2f) << "enclosed: all six at 51";

    scene.world(at + Vector3i(0, 2, 0)).SetLight(Block::MaxLight);
    // The spawn took the light of that moment; this call samples the cells again after the change.
    scene.world(at).Set3DModelLight();
    EXPECT_FLOAT_EQ(AmbientLight(*model), 1.0f);
}

TEST_F(ModelBlocksTest, EveryRendererUnderTheModelPartGetsTheLightInItsOwnMaterial) {
    scene.world({3, 6, 3}).SetLight(150);  // two above: the box of a single cell ends at y + 1
    Custom3DModel* bright = Spawn({3, 4, 3}, BlockType::TableXEast);
    // Spawned after the bright one: with a shared material its darkness would overwrite the 150 /
    // 255 checked below.
    Custom3DModel* dark = Spawn({10, 4, 10}, BlockType::TableXEast);
    ASSERT_NE(bright, nullptr);
    ASSERT_NE(dark, nullptr);
    ASSERT_NE(bright, dark);

    ASSERT_EQ(bright->Materials().size(), 2u) << "the model and its child, not the shadow";
    for (int renderer : {0, 1}) {
        EXPECT_FLOAT_EQ(AmbientLight(*bright, renderer), 150 / 255.0f);
        EXPECT_FLOAT_EQ(AmbientLight(*dark, renderer), Dark);
        EXPECT_NE(bright->Materials()[renderer], dark->Materials()[renderer]);
    }
    // The shadow is a sibling of the model part, so it keeps the 0.5 of the template.
    auto* shadow =
        bright->GetTransform().Find("Shadow")->Object().GetComponent<Platform::MeshRenderer>();
    EXPECT_FLOAT_EQ(shadow->GetMaterial()->GetFloat(Custom3DModel::AmbientLightProperty), 0.5f);
}

TEST_F(ModelBlocksTest, AnAdditiveModelKeepsItsMaterialsBrightnessWhateverTheLight) {
    const Vector3i at{5, 5, 5};
    Custom3DModel* vase = Spawn(at, BlockType::Vase1X);
    ASSERT_NE(vase, nullptr);
    scene.world(at + Vector3i(0, 2, 0)).SetLight(Block::MaxLight);
    scene.world(at).Set3DModelLight();

    // Reads the renderer itself and not the model's material list. An ordinary model under the
    // same light would show 1.0 here.
    auto* renderer = vase->Model()->Object().GetComponent<Platform::MeshRenderer>();
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat(Custom3DModel::AmbientLightProperty), 0.5f);
    EXPECT_EQ(vase->X(), 5);
    EXPECT_EQ(vase->Type(), BlockType::Vase1X);
}

TEST_F(ModelBlocksTest, StartingTakesCloneOutOfTheNameAndTagsTheInstanceAndItsModel) {
    Custom3DModel* chair = Spawn({2, 2, 2}, BlockType::TableXEast);
    ASSERT_NE(chair, nullptr);
    // The name and tags are checked after a frame because the component starts in it.
    scene.engine.RunFrame(Testing::ModelScene::Frame);

    EXPECT_EQ(chair->Object().Name(), "Model_Chair 0000");
    EXPECT_EQ(chair->Object().Tag(), "Custom3DModel");
    EXPECT_EQ(chair->Model()->Object().Tag(), "Custom3DModel");
    EXPECT_EQ(chair->GetTransform().Find("Shadow")->Object().Tag(), "Untagged");
}

TEST_F(ModelBlocksTest, ATapSwitchesTheDoorAndPlaysTheClipOfItsNewState) {
    RecordingSounds sounds;
    auto* door = dynamic_cast<TwoState3DModel*>(Spawn({6, 3, 6}, BlockType::DoorXEast));
    ASSERT_NE(door, nullptr);
    // Set only after the spawn, so a sound played while spawning would be noted with state -1.
    sounds.door = door;
    EXPECT_EQ(door->CurrentState(), ModelState::First);
    EXPECT_NEAR(HingeAngle(*door), 0, 1e-3f) << "shut: the end pose of the first clip";
    EXPECT_FALSE(Player(*door).IsPlaying());

    door->PlayInteraction();
    EXPECT_EQ(door->CurrentState(), ModelState::Second);
    EXPECT_TRUE(Player(*door).IsPlaying("open"));
    // Halfway through the half-second clip: 180 degrees per second for 0.25 s is 45.
    scene.engine.RunFrame(0.25f);
    EXPECT_NEAR(HingeAngle(*door), 45, 1e-3f);
    // Together with the frame before this makes 0.75 s, past the clip's end, so the hinge rests at
    // 90 and the player has stopped.
    scene.engine.RunFrames(2, 0.25f);
    EXPECT_NEAR(HingeAngle(*door), 90, 1e-3f);
    EXPECT_FALSE(Player(*door).IsPlaying());

    door->PlayInteraction();
    EXPECT_EQ(door->CurrentState(), ModelState::First);
    EXPECT_TRUE(Player(*door).IsPlaying("close"));
    scene.engine.RunFrames(3, 0.25f);
    EXPECT_NEAR(HingeAngle(*door), 0, 1e-3f);

    // State 1 is the second and 0 the first. Playing the sound before the switch would give 0 and
    // then 1.
    EXPECT_EQ(sounds.played,
              (std::vector<std::string>{"DoorCreak 1.0 state 1", "DoorCreak 1.0 state 0"}))
        << "the sound follows the change of state";
}

TEST_F(ModelBlocksTest, AModelWithoutASoundOnlyChangesItsStateAndTwoTapsGoBack) {
    RecordingSounds sounds;
    auto* window = dynamic_cast<TwoState3DModel*>(Spawn({6, 3, 6}, BlockType::WindowXEast));
    ASSERT_NE(window, nullptr);
    window->PlayInteraction();
    EXPECT_EQ(window->CurrentState(), ModelState::Second);
    // No frame runs between the taps, so the state must switch back even though the first clip has
    // not moved yet.
    window->PlayInteraction();
    EXPECT_EQ(window->CurrentState(), ModelState::First);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(ModelBlocksTest, EnablingTheObjectAgainShowsTheFirstStateInItsEndPose) {
    auto* door = dynamic_cast<TwoState3DModel*>(Spawn({6, 3, 6}, BlockType::DoorXEast));
    ASSERT_NE(door, nullptr);
    door->PlayInteraction();
    // Stops the door half open, so that both the state and the pose have something to reset.
    scene.engine.RunFrame(0.25f);
    ASSERT_NEAR(HingeAngle(*door), 45, 1e-3f);

    door->Object().SetActive(false);
    door->Object().SetActive(true);
    EXPECT_EQ(door->CurrentState(), ModelState::First);
    EXPECT_NEAR(HingeAngle(*door), 0, 1e-3f);
    EXPECT_FALSE(Player(*door).IsPlaying());
    // If the "close" clip were still playing, this frame would put the hinge at 45 degrees.
    scene.engine.RunFrame(0.25f);
    EXPECT_NEAR(HingeAngle(*door), 0, 1e-3f) << "the reset pose is not played afterwards";
}

TEST_F(ModelBlocksTest, ADoorSpawnedThroughTheCatalogueFillsTheCellAboveAndLeavesAirOnRemoval) {
    const Vector3i at{9, 2, 5};
    Block& block = scene.Place(at, BlockType::DoorXEast);
    block.Spawn3DModel();
    auto* door = dynamic_cast<TwoState3DModel*>(block.ModelInstance());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(scene.world(at + Vector3i(0, 1, 0)).Type(), BlockType::ModelFill);
    // The instance stands at the centre of its own cell, (9, 2, 5) plus one half, not at the
    // centre of the two cells it fills. The spawn point is 0.5 higher.
    EXPECT_EQ(door->GetTransform().Position(), glm::vec3(9.5f, 2.5f, 5.5f));
    EXPECT_EQ(door->ParticleSpawnPoint()->Position(), glm::vec3(9.5f, 3.0f, 5.5f));
    EXPECT_EQ(door->X(), 9);
    EXPECT_EQ(door->Y(), 2);
    EXPECT_EQ(door->Z(), 5);
    EXPECT_EQ(door->Type(), BlockType::DoorXEast);

    block.SetType(BlockType::Air);  // removed by the player: the fill follows the door's type
    block.Destroy3DModel();
    EXPECT_EQ(block.ModelInstance(), nullptr);
    EXPECT_EQ(scene.world(at + Vector3i(0, 1, 0)).Type(), BlockType::Air);
    // The instance is switched off, not deleted, so the pointer can still be used here.
    EXPECT_FALSE(door->Object().ActiveSelf());
}

TEST_F(ModelBlocksTest, APooledDoorReusedForAnotherBlockIsResetAndTakesTheNewBlock) {
    Block& first = scene.Place({2, 2, 2}, BlockType::DoorXEast);
    first.Spawn3DModel();
    auto* door = dynamic_cast<TwoState3DModel*>(first.ModelInstance());
    ASSERT_NE(door, nullptr);
    door->PlayInteraction();
    // Lets the door open fully to 90 degrees, so the pool receives it in the state furthest from a
    // fresh one.
    scene.engine.RunFrames(3, 0.25f);
    first.SetType(BlockType::Air);
    first.Destroy3DModel();

    const Vector3i at{12, 9, 3};
    // This cell is one of the door's side samples. It is lit before the spawn, so the reused
    // instance must take its light from the new place: 240 / 255, about 0.94.
    scene.world(at + Vector3i(0, 0, 1)).SetLight(240);
    Block& second = scene.Place(at, BlockType::DoorZNorth);
    second.Spawn3DModel();
    ASSERT_EQ(second.ModelInstance(), door) << "the pool hands out the same instance";
    EXPECT_EQ(door->CurrentState(), ModelState::First);
    EXPECT_NEAR(HingeAngle(*door), 0, 1e-3f);
    EXPECT_EQ(door->X(), 12);
    EXPECT_EQ(door->Y(), 9);
    EXPECT_EQ(door->Z(), 3);
    EXPECT_EQ(door->Type(), BlockType::DoorZNorth);
    EXPECT_FLOAT_EQ(AmbientLight(*door), 240 / 255.0f);
}

TEST_F(ModelBlocksTest, AChunkBuildSpawnsTheDoorLitByItsSurroundingsAndRemovesItOnceGone) {
    const Vector3i at{3, 3, 3};
    // The block is only placed; spawning its model is left to the chunk build below.
    scene.Place(at, BlockType::DoorXEast);
    // Two cells up is just above the filled upper cell, where the door samples its light from
    // above.
    scene.world(at + Vector3i(0, 2, 0)).SetLight(180);
    Platform::Mesh render;
    Platform::Mesh collision;
    ChunkRenderer::Render(scene.world.ChunkAt(0, 0, 0), render, collision);

    auto* door = dynamic_cast<TwoState3DModel*>(scene.world(at).ModelInstance());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(scene.world(at + Vector3i(0, 1, 0)).Type(), BlockType::ModelFill);
    EXPECT_FLOAT_EQ(AmbientLight(*door), 180 / 255.0f);

    scene.world(at).SetType(BlockType::Air);
    // The second build finds Air where the door was and removes the model and its fill, with no
    // call to Destroy3DModel from the test.
    ChunkRenderer::Render(scene.world.ChunkAt(0, 0, 0), render, collision);
    EXPECT_EQ(scene.world(at).ModelInstance(), nullptr);
    EXPECT_EQ(scene.world(at + Vector3i(0, 1, 0)).Type(), BlockType::Air);
    EXPECT_FALSE(door->Object().ActiveSelf());
}

}  // namespace
}  // namespace VoxelEngine
