/*
 * Checks against the real content models that a tap hits a door or window where its panel is and
 * passes where it is not. ContentDoor loads the meshes, clips and one model template, a skills
 * scene spawns that model in a block, and ModelHit casts the same kind of ray as the test aims.
 * Each model is opened, tapped through its opening and shut again by its edge, with frames run in
 * between for the panel to move.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "player/SkillsScene.h"
#include "render/TwoState3DModel.h"
#include "support/ContentFile.h"

namespace VoxelGame::Character::Testing {
namespace {

namespace fs = std::filesystem;
using State = VoxelEngine::TwoState3DModel::ModelState;

const Vector3i Cell{10, 5, 10};

// The content's model template `name` as the skills scene's "Model_Door", with every mesh
// template and clip of the content's models.
std::vector<std::shared_ptr<Platform::Asset>> ContentDoor(const std::string& name) {
    std::vector<std::shared_ptr<Platform::Asset>> assets;
    // The directory comes from a build definition. Both subfolders must exist, as iterating over a
    // missing one throws.
    const fs::path models = fs::path(TARROWIND_CONTENT_DIR) / "models";
    for (const char* folder : {"meshes", "clips"}) {
        for (const auto& entry : fs::directory_iterator(models / folder)) {
            const std::string stem = entry.path().stem().string();
            const std::string text =
                ::Testing::ReadContentFile("models/" + std::string(folder) + "/" + stem + ".json");
            if (std::string(folder) == "clips") {
                assets.push_back(Platform::AnimationClip::Parse(stem, text));
            } else {
                assets.push_back(Platform::Template::Parse(stem, text));
            }
        }
    }
    // Whatever the variant, it is stored under the one name Model_Door, so the same block type
    // spawns each model in turn.
    assets.push_back(Platform::Template::Parse(
        "Model_Door", ::Testing::ReadContentFile("models/" + name + ".json")));
    return assets;
}

// The model part that a ray from `eye` along `direction` hits, or null.
VoxelEngine::Custom3DModel* ModelHit(SkillsScene& scene, const glm::vec3& eye,
                                     const glm::vec3& direction) {
    // Null stands for a miss and also for a hit on something that is not part of a model.
    const auto hit =
        Platform::PhysicsWorld::Of(scene.engine)
            .Raycast(eye, direction, SkillsScene::Range, CharacterSkills::TargetLayers);
    if (!hit || hit->transform == nullptr || hit->transform->Parent() == nullptr) {
        return nullptr;
    }
    Platform::Transform& parent = *hit->transform->Parent();
    if (parent.Object().Tag() != CharacterSkills::ModelTag) {
        return nullptr;
    }
    // The collider sits below the tagged object, and the model component may sit higher still, so
    // the search climbs from the tagged parent to the root.
    for (Platform::Transform* t = &parent; t != nullptr; t = t->Parent()) {
        if (auto* model = t->Object().GetComponent<VoxelEngine::Custom3DModel>()) {
            return model;
        }
    }
    return nullptr;
}

TEST(ModelColliderTest, TapsFindDoorsAndWindowsShutAndPassThroughTheOpening) {
    // Five families in four orientations make 20 models, each tested in a scene of its own.
    std::vector<std::string> names;
    for (const char* family : {"Door", "MedievalDoor", "MetalDoor", "Window", "MedievalWindow"}) {
        for (const char* variant : {"XEast", "XWest", "ZNorth", "ZSouth"}) {
            names.push_back(std::string("Model_") + family + variant);
        }
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        SkillsScene scene(ContentDoor(name));
        Block& door = scene.world(Cell);
        door.SetType(BlockType::DoorZNorth);
        door.Spawn3DModel();
        scene.Run(1);
        auto* model = dynamic_cast<VoxelEngine::TwoState3DModel*>(door.ModelInstance());
        // Ends the whole test and not just this model, since the pointer is used from here on.
        ASSERT_NE(model, nullptr);
        // Straight at the panel, through the middle of the opening and beside the hinge, in
        // each of the two cells.
        const Platform::Transform& part = *model->Model();
        // Subtracting two transformed points cancels the position and leaves the panel's own z
        // axis in world space, so the same code serves all four orientations. Normalizing removes
        // any scale.
        const glm::vec3 normal =
            glm::normalize(part.TransformPoint({0, 0, 1}) - part.TransformPoint({0, 0, 0}));
        // Takes a point on the panel, x across and y up in its own space, and steps back 3 units,
        // so that a ray along the normal passes through that point.
        const auto eyeAt = [&](float x, float y) {
            return part.TransformPoint({x, y, 0}) - 3.0f * normal;
        };
        for (const float height : {0.2f, 1.2f}) {
            EXPECT_EQ(ModelHit(scene, eyeAt(0.0f, height), normal), model) << "shut at " << height;
        }

        scene.Aim(eyeAt(0.0f, 0.2f), normal);
        scene.Tap();
        ASSERT_EQ(model->CurrentState(), State::Second);
        // Gives the panel time to swing clear; the state changes with the tap, before the
        // colliders have moved.
        scene.Run(40);
        for (const float height : {0.2f, 1.2f}) {
            EXPECT_EQ(ModelHit(scene, eyeAt(0.0f, height), normal), nullptr)
                << "open at " << height;
        }
        // The aim has not changed, so this is the spot that opened the model a moment ago.
        scene.Tap();
        EXPECT_EQ(model->CurrentState(), State::Second) << "a tap through the opening";

        // The opened panel still meets a ray this close to its edge, at x = -0.45, though the one
        // at x = 0 goes through.
        scene.Aim(eyeAt(-0.45f, 0.2f), normal);
        scene.Tap();
        EXPECT_EQ(model->CurrentState(), State::First) << "a tap beside the hinge";
        scene.Run(40);
        EXPECT_EQ(ModelHit(scene, eyeAt(0.0f, 0.2f), normal), model) << "shut again";
        // None of the three taps may have created anything, not even the one that went through the
        // opening.
        EXPECT_TRUE(scene.listener.created.empty());
    }
}

}  // namespace
}  // namespace VoxelGame::Character::Testing
