/*
 * Checks what ray and sphere casts report: the nearest collider, the point, the normal and the
 * distance. Block faces and axis-aligned boxes are held to exact planes and normals, because
 * FaceBlock finds the touched block from the point and normal alone. One fixture meshes a small
 * built world, another lines up boxes on different layers, and random rays cover a generated world
 * and a single box. The rest pins down what is not hit: back faces, colliders around the start,
 * filtered layers and triggers, and whatever lies beyond the reach.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <optional>
#include <random>

#include "ChunkColliders.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "terrain/GeneratorFixture.h"
#include "terrain/SquareBlockTerrainGenerator.h"
#include "voxel/World.h"

namespace Platform {
namespace {

using VoxelEngine::BlockType;
using VoxelEngine::Vector3i;

// The block whose face was hit: half a block behind the face, inside the face elsewhere.
Vector3i FaceBlock(const RaycastHit& hit) {
    // A hit at (2.5, 4, 2.5) with normal (0, 1, 0) steps back to y = 3.5 and gives block (2, 3,
    // 2). A half brick's top at 4.5 steps back to exactly 4.0 and still gives block 4, so a point
    // even slightly below its plane would name the wrong block.
    const glm::vec3 p = glm::floor(hit.point - 0.5f * hit.normal);
    return {static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z)};
}

// Index of the axis that a normal lies along, or -1 if it is slanted. The comparison with 1 is
// exact on purpose: a normal that is only nearly aligned counts as slanted, so callers with a
// measured normal check for -1 before they index with it.
int AxisOf(const glm::vec3& normal) {
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(normal[axis]) == 1.0f) {
            return axis;
        }
    }
    return -1;
}

// Two by two by two chunks: a stone floor with its top at y = 4, a wall across the chunk border
// x = 8, a half brick, an overhang and a glass block.
class BlockFaceRayTest : public testing::Test {
protected:
    BlockFaceRayTest() {
        Testing::MakeFloor(world, 4);
        // Both corners are included: the wall fills x 8..9, y 4..6 and z 2..5, so its top face is
        // at y = 7 and its far side at z = 6.
        Testing::Fill(world, {8, 4, 2}, {9, 6, 5}, BlockType::Stone);
        Testing::Fill(world, {3, 4, 3}, {3, 4, 3}, BlockType::HalfBottomBrick);
        Testing::Fill(world, {5, 7, 5}, {5, 7, 5}, BlockType::Stone);
        Testing::Fill(world, {12, 4, 12}, {12, 4, 12}, BlockType::Glass);
        // Comes after the fills, since the colliders are built from the blocks present at this
        // moment.
        colliders.emplace(engine, world);
    }

    PhysicsWorld& Physics() { return PhysicsWorld::Of(engine); }

    Engine engine;
    VoxelEngine::World world{"rays", "", 2, 2, 2};
    std::optional<Testing::ChunkColliders> colliders;
};

TEST_F(BlockFaceRayTest, RaysReportTheFacePlaneExactlyAndTheTouchedBlock) {
    struct Case {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        Vector3i block;  // the touched block, which also names the chunk hit
        glm::vec3 normal;
        float plane;           // coordinate of the face on the normal's axis
        bool oneChunk = true;  // false where the faces of several chunks meet
    };
    // The slanting ray needs 6.7 steps of its direction to reach x = 8, which puts it at y = 5.42
    // and z = 2.95, in block (8, 5, 2). The ray grazing the floor sinks 0.001 in 10 steps and
    // lands at x = 10.5, z = 0.1. The one grazing the wall passes its front edge at z = 2 with
    // 0.0006 to spare and touches at z = 5.1.
    const Case cases[] = {
        {"down onto the floor", {2.5f, 10, 2.5f}, {0, -1, 0}, {2, 3, 2}, {0, 1, 0}, 4},
        {"down onto the corner of four chunks",
         {8, 12, 8},
         {0, -1, 0},
         {8, 3, 8},
         {0, 1, 0},
         4,
         false},
        {"down along a chunk border", {8, 12, 10.3f}, {0, -1, 0}, {8, 3, 10}, {0, 1, 0}, 4, false},
        {"into the wall face on the chunk border",
         {2, 5.5f, 3.5f},
         {1, 0, 0},
         {8, 5, 3},
         {-1, 0, 0},
         8},
        {"slanting into the wall",
         {1.3f, 7.9f, 0.2f},
         {1, -0.37f, 0.41f},
         {8, 5, 2},
         {-1, 0, 0},
         8},
        {"grazing the floor",
         {0.5f, 4.001f, 0.5f},
         {1, -0.0001f, -0.04f},
         {10, 3, 0},
         {0, 1, 0},
         4},
        {"grazing the wall", {7.999f, 4.5f, 0.1f}, {0.0002f, 0.0f, 1}, {8, 4, 5}, {-1, 0, 0}, 8},
        {"onto the half brick", {3.5f, 10, 3.5f}, {0, -1, 0}, {3, 4, 3}, {0, 1, 0}, 4.5f},
        {"up into the overhang", {5.5f, 5, 5.7f}, {0, 1, 0}, {5, 7, 5}, {0, -1, 0}, 7},
        {"onto the glass", {12.2f, 9, 12.9f}, {0, -1, 0}, {12, 4, 12}, {0, 1, 0}, 5},
        {"into the world's outer face", {20, 2.5f, 4.5f}, {-1, 0, 0}, {15, 2, 4}, {1, 0, 0}, 16},
        {"down onto the top of the wall", {9.5f, 9, 2.5f}, {0, -1, 0}, {9, 6, 2}, {0, 1, 0}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RaycastHit> hit = Physics().Raycast(c.origin, c.direction, 40);
        ASSERT_TRUE(hit.has_value());
        const int axis = AxisOf(c.normal);
        // Exact, not near: a rounding error across the plane would put the point inside or outside
        // the block.
        EXPECT_EQ(hit->point[axis], c.plane);
        EXPECT_EQ(hit->normal, c.normal);
        EXPECT_EQ(FaceBlock(*hit), c.block);
        // Some directions are not of length 1, so this also shows that the distance is in world
        // units and not in multiples of the direction.
        EXPECT_NEAR(hit->distance, glm::distance(hit->point, c.origin), 1e-4f);
        // On a border between chunks more than one collider holds the point, and the test leaves
        // open which of them is reported.
        if (c.oneChunk) {
            EXPECT_EQ(hit->collider, &colliders->ColliderAt(c.block));
            EXPECT_EQ(hit->transform, &colliders->ColliderAt(c.block).GetTransform());
        }
    }
}

TEST_F(BlockFaceRayTest, RaysMissBackFacesOpenSkyAndWhatLiesBeyondTheirReach) {
    struct Case {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
    };
    // The ray from inside the floor meets the top face from behind, which does not count. The
    // floor is 6 units below y = 10, so a reach of 5.99 just misses it, and the check after the
    // loop shows that 6.01 is enough. A zero direction gives no hit.
    const Case cases[] = {
        {"into the sky", {2.5f, 5, 2.5f}, {0.2f, 1, 0}, 40},
        {"up from inside the floor", {2.5f, 2.5f, 2.5f}, {0, 1, 0}, 10},
        {"short of the floor", {2.5f, 10, 2.5f}, {0, -1, 0}, 5.99f},
        {"without a direction", {2.5f, 10, 2.5f}, {0, 0, 0}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Physics().Raycast(c.origin, c.direction, c.maxDistance).has_value());
    }
    EXPECT_TRUE(Physics().Raycast({2.5f, 10, 2.5f}, {0, -1, 0}, 6.01f).has_value());
}

// Rays in every direction through generated hills and caves: every hit lies exactly on the
// integer plane of an axis-aligned face, which is what block targeting relies on.
TEST(GeneratedWorldRayTest, EveryHitLiesExactlyOnAnIntegerPlane) {
    VoxelEngine::Testing::GeneratorFixture<VoxelEngine::SquareBlockTerrainGenerator> fixture;
    fixture.generator.SetSeed("rays");
    VoxelEngine::World world("generated", "", 4, 4, 4);
    // Generation has to run to its end before the colliders are made, or they would be built from
    // an unfinished world.
    fixture.RunToEnd(fixture.generator.CreateWorldFromSeed(world));
    Testing::ChunkColliders colliders(fixture.engine, world);
    PhysicsWorld& physics = PhysicsWorld::Of(fixture.engine);

    std::mt19937 random(7);
    // Four chunks of 8 blocks give 32 units a side, so rays start anywhere in the world, inside
    // solid ground too.
    std::uniform_real_distribution<float> coordinate(0.0f, 32.0f);
    std::normal_distribution<float> component(0.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        const glm::vec3 origin(coordinate(random), coordinate(random), coordinate(random));
        const glm::vec3 direction(component(random), component(random), component(random));
        const std::optional<RaycastHit> hit = physics.Raycast(origin, direction, 20);
        if (!hit) {
            continue;
        }
        ++hits;
        const int axis = AxisOf(hit->normal);
        // Checked first because axis is -1 for a slanted normal and is used as an index in the
        // next check.
        ASSERT_GE(axis, 0) << "ray " << i;
        ASSERT_EQ(hit->point[axis], std::round(hit->point[axis])) << "ray " << i;
        ASSERT_LT(glm::dot(hit->normal, direction), 0.0f) << "ray " << i;
    }
    // Rays that miss are skipped, so without this the test could pass having checked hardly
    // anything.
    EXPECT_GT(hits, 2500);
}

// Boxes along the x axis on layers 3, 8 and 0, and a trigger in front of them.
class QueryFilterTest : public testing::Test {
protected:
    QueryFilterTest() {
        // The boxes' indices follow their distance from the origin: 0 is on layer 3, 1 on layer 8
        // and 2 on layer 0. The expected values in the tests rely on this order.
        for (auto [x, layer] : {std::pair{2, 3}, {4, 8}, {6, 0}}) {
            boxes.push_back(&AddBox(x, layer));
        }
        trigger = &AddBox(1, 0);
        trigger->SetIsTrigger(true);
    }

    // The box fills the unit cell from x to x + 1, with y and z from 0 to 1, so rays along the row
    // at heights inside that cell meet each box.
    BoxCollider& AddBox(int x, int layer) {
        SceneObject& object = engine.CreateObject("Box");
        object.SetLayer(layer);
        object.GetTransform().SetPosition({x + 0.5f, 0.5f, 0.5f});
        return object.AddComponent<BoxCollider>();
    }

    Engine engine;
    std::vector<BoxCollider*> boxes;
    BoxCollider* trigger = nullptr;
};

TEST_F(QueryFilterTest, LayerMasksAndTriggersChooseWhatACastCanHit) {
    struct Case {
        const char* name;
        LayerMask mask;
        QueryTriggers triggers;
        int expected;  // index into boxes, -1 for the trigger, -2 for no hit
    };
    // Bit n of a mask stands for layer n, so 257 = 1 + 256 picks layers 0 and 8. The nearest box,
    // on layer 3, is then passed over for the one at x = 4. The trigger is on layer 0 and in
    // front, yet the third case skips it because triggers are ignored.
    const Case cases[] = {
        {"all layers", AllLayers, QueryTriggers::Ignore, 0},
        {"layers 0 and 8, as block targeting asks", 257, QueryTriggers::Ignore, 1},
        {"layer 0 only", LayerBit(0), QueryTriggers::Ignore, 2},
        {"a layer nothing is on", LayerBit(5), QueryTriggers::Ignore, -2},
        {"triggers too", AllLayers, QueryTriggers::Collide, -1},
    };
    PhysicsWorld& physics = PhysicsWorld::Of(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No hit is turned into a null collider, so one comparison covers both a wrong collider
        // and a hit where none is expected.
        const Collider* expected = c.expected >= 0    ? boxes[c.expected]
                                   : c.expected == -1 ? trigger
                                                      : nullptr;
        const auto ray = physics.Raycast({0, 0.3f, 0.6f}, {1, 0, 0}, 20, c.mask, c.triggers);
        EXPECT_EQ(ray ? ray->collider : nullptr, expected) << "ray";
        const auto sphere =
            physics.SphereCast({0, 0.5f, 0.5f}, 0.2f, {1, 0, 0}, 20, c.mask, c.triggers);
        EXPECT_EQ(sphere ? sphere->collider : nullptr, expected) << "sphere";
    }
}

TEST_F(QueryFilterTest, ALayerChangeCountsForTheNextQuery) {
    PhysicsWorld& physics = PhysicsWorld::Of(engine);
    // With this box off layer 8, the mask leaves only layer 0. No frame runs before the cast, so
    // the new layer has to count at once. The trigger is on layer 0 as well and nearer, so the
    // cast must also ignore triggers by default.
    boxes[1]->Object().SetLayer(3);
    const auto hit = physics.Raycast({0, 0.5f, 0.5f}, {1, 0, 0}, 20, 257);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, boxes[2]);
}

TEST(BoxRayTest, RaysIntoABoxHitItsFacesExactlyOnTheirPlanes) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Box");
    object.GetTransform().SetPosition({5.5f, 1.5f, -2});
    // The box spans x 4..7, y 1..2 and z -3..-1. These planes are exact in floats, which allows
    // the exact comparison below.
    object.AddComponent<BoxCollider>().SetSize({3, 1, 2});
    PhysicsWorld& physics = PhysicsWorld::Of(engine);

    std::mt19937 random(3);
    // In units of the box's size a face is at 0.5, so targets up to 0.6 fall partly outside the
    // box and some rays pass near its edges or miss.
    std::uniform_real_distribution<float> onBox(-0.6f, 0.6f);
    std::normal_distribution<float> component(0.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        // From 5 units out, toward a point near the box.
        glm::vec3 outward(component(random), component(random), component(random));
        outward = glm::normalize(outward);
        const glm::vec3 target = glm::vec3(5.5f, 1.5f, -2) +
                                 glm::vec3(onBox(random) * 3, onBox(random), onBox(random) * 2);
        // No point of the box is more than about 4.1 from a target, 1.1 times its diagonal, so a
        // start 5 units away is outside it. A reach of 10 is enough to cross the whole box.
        const glm::vec3 origin = target + outward * 5.0f;
        const auto hit = physics.Raycast(origin, target - origin, 10);
        if (!hit) {
            continue;
        }
        ++hits;
        const int axis = AxisOf(hit->normal);
        ASSERT_GE(axis, 0) << "ray " << i;
        // The face's plane is the centre plus half the size along the normal, such as 5.5 - 1.5 =
        // 4 for a normal of -x. A normal with the wrong sign would give the opposite face and
        // fail.
        const float plane =
            glm::vec3(5.5f, 1.5f, -2)[axis] + hit->normal[axis] * glm::vec3(1.5f, 0.5f, 1)[axis];
        ASSERT_EQ(hit->point[axis], plane) << "ray " << i;
        ASSERT_NEAR(hit->distance, glm::distance(hit->point, origin), 1e-4f) << "ray " << i;
    }
    EXPECT_GT(hits, 1000);
}

TEST(CastStartTest, CollidersAroundTheStartAreNotHit) {
    Engine engine;
    SceneObject& floor = engine.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    SceneObject& body = engine.CreateObject("Body");
    body.GetTransform().SetPosition({0, 1, 0});
    body.AddComponent<CapsuleCollider>();
    SceneObject& box = engine.CreateObject("Box");
    box.GetTransform().SetPosition({3, 1, 0});
    box.AddComponent<BoxCollider>();
    PhysicsWorld& physics = PhysicsWorld::Of(engine);

    // The ray starts inside the capsule and has to go through it to the floor, whose top is at
    // -0.5 + 1 / 2 = 0.
    const auto ray = physics.Raycast({0, 1, 0}, {0, -1, 0}, 5);
    ASSERT_TRUE(ray.has_value());
    EXPECT_EQ(&ray->collider->Object(), &floor);
    EXPECT_EQ(ray->point.y, 0.0f);
    EXPECT_FALSE(physics.Raycast({3, 1, 0}, {0, 1, 0}, 5).has_value()) << "out of the box";

    // A sphere from the capsule's middle down to its foot, as the mover's ground probe does.
    const auto sphere = physics.SphereCast({0, 1, 0}, 0.5f, {0, -1, 0}, 1);
    // The sphere's centre can sink from y = 1 to 0.5 before it rests on the floor, so the distance
    // is that of the centre's path and not that to the touched point.
    ASSERT_TRUE(sphere.has_value());
    EXPECT_EQ(&sphere->collider->Object(), &floor);
    EXPECT_NEAR(sphere->distance, 0.5f, 1e-3f);
    EXPECT_NEAR(sphere->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(sphere->normal, glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
}

TEST_F(BlockFaceRayTest, ASphereStopsWhereItFirstTouches) {
    struct Case {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        float distance;
        glm::vec3 point;
        glm::vec3 normal;
    };
    // For the floor the centre stops at 4 + 0.5, so it travels 5.5. At the edge the centre is 0.3
    // aside, so it stops sqrt(0.25 - 0.09) = 0.4 before x = 8. The normal points from the edge to
    // the centre: (-0.4, 0, -0.3) / 0.5 = (-0.8, 0, -0.6), the normal of neither face.
    const Case cases[] = {
        {"down onto the floor", {2.5f, 10, 2.5f}, {0, -1, 0}, 5.5f, {2.5f, 4, 2.5f}, {0, 1, 0}},
        {"into the wall", {2, 5.5f, 3.5f}, {1, 0, 0}, 5.5f, {8, 5.5f, 3.5f}, {-1, 0, 0}},
        // Past the wall's corner edge at (8, y, 2), 0.3 off its side face.
        {"onto the wall's edge",
         {2, 5.5f, 1.7f},
         {1, 0, 0},
         6 - 0.4f,
         {8, 5.5f, 2},
         {-0.8f, 0, -0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = Physics().SphereCast(c.origin, 0.5f, c.direction, 20);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
        EXPECT_NEAR(glm::distance(hit->point, c.point), 0.0f, 2e-3f);
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 2e-3f);
    }
}

}  // namespace
}  // namespace Platform
