/*
 * Runs bodies through fixed-length frames and reads back velocity and transform: crates falling on
 * voxel chunks or pushed by a mover, forces in each mode, moved objects, and colliders joining and
 * leaving a body. One helper makes the crate with its box and body. Where a downward pull would
 * spoil the numbers, gravity is switched off before the first frame.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <optional>

#include "ChunkColliders.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "voxel/World.h"

namespace Platform {
namespace {

using VoxelEngine::BlockType;

constexpr float Step = 0.02f;

Rigidbody& AddCrate(Engine& engine, const glm::vec3& position, float mass = 1) {
    SceneObject& crate = engine.CreateObject("Crate");
    crate.GetTransform().SetPosition(position);
    crate.AddComponent<BoxCollider>();
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    body.SetMass(mass);
    return body;
}

// A stone floor with its top at y = 4 over two by two chunks.
class FloorTest : public testing::Test {
protected:
    FloorTest() {
        Testing::MakeFloor(world, 4);
        // Emplaced only after the floor is laid, so the blocks are there when the colliders are
        // built. Declared last, they are also destroyed before the world and the engine.
        colliders.emplace(engine, world);
    }

    Engine engine;
    VoxelEngine::World world{"floor", "", 2, 1, 2};
    std::optional<Testing::ChunkColliders> colliders;
};

TEST_F(FloorTest, ACrateFallsOntoTheChunkFloorAndComesToRest) {
    Rigidbody& crate = AddCrate(engine, {5.3f, 5.5f, 5.6f});
    engine.RunFrames(10, Step);
    EXPECT_LT(crate.Velocity().y, -1.0f) << "falling";
    EXPECT_LT(crate.GetTransform().Position().y, 5.5f) << "written back";
    engine.RunFrames(140, Step);
    const glm::vec3 position = crate.GetTransform().Position();
    EXPECT_NEAR(position.y, 4.5f, 0.01f);
    EXPECT_NEAR(position.x, 5.3f, 0.05f);
    EXPECT_NEAR(position.z, 5.6f, 0.05f);
    EXPECT_LT(glm::length(crate.Velocity()), 0.05f);
    // The y of the turned up axis is the cosine of the tilt, so 0.999 allows about 2.5 degrees.
    EXPECT_GT((crate.GetTransform().Rotation() * glm::vec3(0, 1, 0)).y, 0.999f) << "upright";
}

TEST_F(FloorTest, AMoverPushesACrateItWalksInto) {
    Rigidbody& crate = AddCrate(engine, {8.5f, 4.5f, 4.5f}, 0.5f);
    auto& mover = engine.CreateObject("Player").AddComponent<CharacterController>();
    mover.SetRadius(0.4f);
    mover.SetHeight(1.8f);
    mover.GetTransform().SetPosition({5.5f, 4 + 0.08f + 0.9f, 4.5f});
    int pushes = 0;
    mover.ColliderHit.Add([&](const ControllerColliderHit& hit) {
        Rigidbody* body = hit.collider->AttachedRigidbody();
        // Standing on the floor also reports hits; those have an upright normal or no body and are
        // left out. Below 0.5 the normal is within 30 degrees of level.
        if (body != nullptr && std::abs(hit.normal.y) < 0.5f) {
            body->AddForceAtPosition(hit.moveDirection * 0.2f, hit.point, ForceMode::Impulse);
            ++pushes;
        }
    });
    engine.RunFrame(Step);
    for (int i = 0; i < 100; ++i) {
        mover.SimpleMove({2, 0, 0});
        engine.RunFrame(Step);
    }
    EXPECT_GT(pushes, 10);
    const glm::vec3 moved = crate.GetTransform().Position() - glm::vec3(8.5f, 4.5f, 4.5f);
    EXPECT_GT(moved.x, 1.0f);
    EXPECT_LT(std::abs(moved.z), 0.3f * moved.x) << "along the push";
    // The crate's near face starts at 8, so a crate that stayed put would stop the mover at 8 -
    // 0.4 - 0.08 = 7.52. Passing 8.02 means half a unit gained.
    EXPECT_GT(mover.GetTransform().Position().x, 8 - 0.48f + 0.5f) << "kept walking behind it";
}

TEST(RigidbodyTest, ForceModesChangeTheVelocityByTheirOwnMeasure) {
    struct Case {
        ForceMode mode;
        float velocity;  // after one step of 0.02 s, for 4 units of force on 2 of mass
    };
    // Force gives 4 / 2 * 0.02 = 0.04 and Acceleration, which ignores the mass, 0.08. Impulse
    // gives 2 and VelocityChange 4, both whatever the step length.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2 * Step},
        {ForceMode::Acceleration, 4.0f * Step},
        {ForceMode::Impulse, 4.0f / 2},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Engine engine;
        Rigidbody& body = AddCrate(engine, {0, 0, 0}, 2);
        body.SetUseGravity(false);
        body.AddForce({4, 0, 0}, c.mode);
        engine.RunFrame(Step);
        EXPECT_NEAR(body.Velocity().x, c.velocity, 1e-5f);
        // The step already moves the body by its new velocity: Impulse travels 2 * 0.02 = 0.04 in
        // the first frame.
        EXPECT_NEAR(body.GetTransform().Position().x, c.velocity * Step, 1e-6f);
        EXPECT_EQ(body.Velocity().y, 0.0f);
        engine.RunFrame(Step);
        EXPECT_NEAR(body.Velocity().x, c.velocity, 1e-5f) << "a force lasts one step";
    }
}

TEST(RigidbodyTest, AForceOffTheOriginAlsoTurnsTheBody) {
    Engine engine;
    Rigidbody& body = AddCrate(engine, {0, 0, 0}, 2);
    body.SetUseGravity(false);
    // The torque is offset cross force: (0, 1, 0) x (1, 0, 0) = (0, 0, -1). No frame runs, so the
    // impulse has to show in both velocities at once.
    body.AddForceAtPosition({1, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body.Velocity().x, 0.5f, 1e-6f);
    EXPECT_LT(body.AngularVelocity().z, -0.1f) << "about -z for a push along x above the centre";
    EXPECT_NEAR(body.AngularVelocity().x, 0, 1e-6f);
}

TEST(RigidbodyTest, KinematicBodiesFollowTheirObjectAndIgnoreForces) {
    Engine engine;
    Rigidbody& body = AddCrate(engine, {0, 0, 0});
    body.SetIsKinematic(true);
    body.AddForce({100, 0, 0}, ForceMode::VelocityChange);
    body.GetTransform().SetPosition({3, 0, 0});
    engine.RunFrames(5, Step);
    EXPECT_EQ(body.GetTransform().Position(), glm::vec3(3, 0, 0)) << "no gravity, no force";
    // With a box left behind at the origin the ray would start inside it; the hit at 3 - 0.5 shows
    // that the collider followed the object.
    const auto hit = PhysicsWorld::Of(engine).Raycast({0, 0, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->point.x, 2.5f);
    EXPECT_EQ(hit->collider->AttachedRigidbody(), &body);
    EXPECT_EQ(hit->transform, &body.GetTransform());
}

TEST(RigidbodyTest, MovingTheObjectOfASimulatedBodyMovesTheBody) {
    Engine engine;
    Rigidbody& body = AddCrate(engine, {0, 0, 0});
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    engine.RunFrame(Step);
    body.GetTransform().SetPosition({10, 5, 0});
    engine.RunFrame(Step);
    // The body takes up the new position, keeps its velocity of 1 and travels one more step, to
    // 10.02. Had it written its own position back, it would be near 0.04.
    EXPECT_NEAR(glm::distance(body.GetTransform().Position(), glm::vec3(10 + Step, 5, 0)), 0,
                1e-5f);
}

TEST(RigidbodyTest, CollidersLeaveAndRejoinTheBody) {
    Engine engine;
    Rigidbody& body = AddCrate(engine, {0, 0, 0});
    auto& box = *body.Object().GetComponent<BoxCollider>();
    EXPECT_EQ(box.AttachedRigidbody(), &body);
    // No frame runs in this test, so the collider has to change owner within these calls.
    body.SetEnabled(false);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(box.InWorld()) << "on its own again";
    body.SetEnabled(true);
    EXPECT_EQ(box.AttachedRigidbody(), &body);
    box.SetIsTrigger(true);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr) << "triggers stay on their own";
    EXPECT_TRUE(box.InWorld());
}

}  // namespace
}  // namespace Platform
