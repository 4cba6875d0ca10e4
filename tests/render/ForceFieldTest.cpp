/*
 * Checks when a trigger volume turns on a hidden effect and where it puts it. A test builds an
 * EdgeScene, moves a tagged collider with MoveCameraTo and reads the effect back through Shown and
 * Effect. A move also runs one frame, so contacts are handled before the assertions that follow.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"
#include "render/EnergyFieldFX.h"
#include "render/PerformanceManagerComponents.h"
#include "render/RenderGameComponents.h"

namespace VoxelEngine {
namespace {

constexpr float Step = 0.02f;

// A trigger volume from x = 3 to 7 before a wall whose face is at x = 7, and its hidden effect.
std::string EdgeJson(bool xAligned) {
    // The value of _fieldFx must match the id of the inactive EnergyField object. _heightOffset
    // raises the effect above the point looked at: 1 + 0.4 gives y = 1.4.
    return std::string(R"({"name": "Edge", "children": [
        {"name": "Field", "position": [5, 1, 0], "components": [
            {"type": "Platform.BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}},
            {"type": "VoxelEngine.ForceField", "fields": {"_fieldFx": "fx",
                "_heightOffset": 0.4, "_xAligned": )") +
           (xAligned ? "true" : "false") + R"(}}]},
        {"name": "Wall", "position": [7.5, 1, 0], "components": [
            {"type": "Platform.BoxCollider", "fields": {"size": [1, 4, 4]}}]},
        {"name": "EnergyField", "id": "fx", "active": false, "components": [
            {"type": "Platform.MeshRenderer", "fields": {"_material": {"shader": "Field"}}},
            {"type": "VoxelEngine.EnergyFieldFX", "fields": {"_speed": 2}}]}]})";
}

// The edge and a small collider that looks along +x, starting at x = 0 outside the field.
class EdgeScene {
public:
    explicit EdgeScene(bool xAligned = true, const std::string& tag = "MainCamera") {
        // The template names its components by type string, so the types are registered before it
        // is instantiated.
        engine.Registry().Register<Platform::MeshRenderer>();
        Platform::RegisterPhysicsComponents(engine.Registry());
        RegisterRenderGameComponents(engine.Registry());
        RegisterPerformanceManagerComponents(engine.Registry());
        Platform::LogCapture log;
        Platform::SceneObject& edge =
            engine.Instantiate(*Platform::Template::Parse("Edge", EdgeJson(xAligned)));
        EXPECT_TRUE(log.Lines().empty());
        effect = edge.GetTransform().Find("EnergyField")->Object().GetComponent<EnergyFieldFX>();

        Platform::SceneObject& object = engine.CreateObject("Camera");
        object.SetTag(tag);
        object.GetTransform().SetPosition({0, 1, 0});
        object.GetTransform().SetRotation(Platform::EulerRotation({0, 90, 0}));
        camera = &object.AddComponent<Platform::CharacterController>();
        camera->SetRadius(0.3f);
        camera->SetHeight(0.6f);
        // This frame runs with the collider outside, its radius reaching only x = 0.3, so a later
        // move to x = 5 is an entry.
        engine.RunFrame(Step);
    }

    void MoveCameraTo(const glm::vec3& position) {
        camera->GetTransform().SetPosition(position);
        engine.RunFrame(Step);
    }
    bool Shown() const { return effect->Object().ActiveSelf(); }
    const Platform::Transform& Effect() const { return effect->GetTransform(); }

    Platform::Engine engine;
    EnergyFieldFX* effect = nullptr;
    Platform::CharacterController* camera = nullptr;
};

TEST(ForceFieldTest, TheCameraEnteringShowsTheEffectWhereItLooksAtTheEdge) {
    struct Case {
        const char* name;
        bool xAligned;
        glm::vec3 angles;
    };
    const Case cases[] = {
        {"aligned with x", true, {90, 90, 0}},
        {"aligned with z", false, {90, 180, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeScene scene(c.xAligned);
        ASSERT_TRUE(scene.camera->GetTransform().Forward().x > 0.999f);
        EXPECT_FALSE(scene.Shown());
        // Looking along +x from here meets the wall at (7, 1, 0.5), and the height offset makes
        // that (7, 1.4, 0.5).
        scene.MoveCameraTo({5, 1, 0.5f});
        EXPECT_TRUE(scene.Shown());
        EXPECT_TRUE(scene.effect->Animating());
        EXPECT_NEAR(glm::distance(scene.Effect().Position(), glm::vec3(7, 1.4f, 0.5f)), 0, 1e-5f);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(
            std::abs(glm::dot(scene.Effect().Rotation(), Platform::EulerRotation(c.angles))), 1.0f,
            1e-6f);
    }
}

TEST(ForceFieldTest, NothingShowsForOtherCollidersOrAnEdgeOutOfReach) {
    EdgeScene other(true, "Player");
    other.MoveCameraTo({5, 1, 0});
    EXPECT_FALSE(other.Shown()) << "not the camera";

    EdgeScene far;
    // x = 3.2 lies inside the volume, so only the distance 7 - 3.2 = 3.8 keeps the effect hidden;
    // from x = 5 it is 2.
    far.MoveCameraTo({3.2f, 1, 0});
    EXPECT_FALSE(far.Shown()) << "3.8 units from the wall";
}

TEST(ForceFieldTest, AnotherContactWhileTheEffectDissolvesLeavesItWhereItIs) {
    EdgeScene scene;
    scene.MoveCameraTo({5, 1, 0});
    scene.MoveCameraTo({0, 1, 0});
    // This entry comes 0.04 s after the first, so the effect is still active and must stay at z =
    // 0, not jump to z = 1.
    scene.MoveCameraTo({5, 1, 1});
    EXPECT_NEAR(glm::distance(scene.Effect().Position(), glm::vec3(7, 1.4f, 0)), 0, 1e-5f);
    // 30 frames of 0.02 s make 0.6 s, enough for the dissolve to end.
    scene.engine.RunFrames(30, Step);
    ASSERT_FALSE(scene.Shown()) << "dissolved in half a second";
    // The collider still stands in the volume, so it has to leave before it can enter again.
    scene.MoveCameraTo({0, 1, 0});
    scene.MoveCameraTo({5, 1, 1});
    EXPECT_TRUE(scene.Shown());
    EXPECT_NEAR(glm::distance(scene.Effect().Position(), glm::vec3(7, 1.4f, 1)), 0, 1e-5f);
}

}  // namespace
}  // namespace VoxelEngine
