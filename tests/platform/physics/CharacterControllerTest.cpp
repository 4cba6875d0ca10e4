/*
 * Drives a capsule mover through worlds of blocks and checks where it ends, what it reports and
 * what it hit. The blocks are set first, ChunkColliders then meshes them into colliders, and only
 * after that is the mover placed by its foot and moved, either by SimpleMove with a frame per step
 * or by single Move calls. The first test walks over a generated world; the others share a fixture
 * whose room they shape before Build. Expected positions are worked out from block faces, the
 * capsule's radius and its skin width, so changing a constant below shifts them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <optional>
#include <vector>

#include "ChunkColliders.h"
#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "terrain/GeneratorFixture.h"
#include "terrain/SquareBlockTerrainGenerator.h"
#include "voxel/World.h"

namespace Platform {
namespace {

using VoxelEngine::BlockType;

constexpr float Step = 0.02f;
constexpr float Radius = 0.4f;
constexpr float Height = 1.8f;
constexpr float Skin = 0.08f;
// Sweeps stop a thousandth short of contact.
constexpr float Tolerance = 2e-3f;

CharacterController& AddMover(Engine& engine, float radius = Radius) {
    auto& mover = engine.CreateObject("Player").AddComponent<CharacterController>();
    mover.SetRadius(radius);
    mover.SetHeight(Height);
    mover.SetSkinWidth(Skin);
    return mover;
}

// The transform sits at the middle of the capsule, 0.9 above the foot: a foot at y = 2.08 puts the
// position at 2.98. Foot() undoes the same offset.
void PlaceFoot(CharacterController& mover, const glm::vec3& foot) {
    mover.GetTransform().SetPosition(foot + glm::vec3(0, Height / 2, 0));
}

float Foot(const CharacterController& mover) {
    return mover.GetTransform().Position().y - Height / 2;
}

// Tells the column scan which blocks can carry the mover. The types excluded here are passed over,
// so the expected top is the first block below them that collides.
bool Collides(BlockType type) {
    const int value = static_cast<int>(type);
    return type != BlockType::Air && type != BlockType::Water && type != BlockType::Height &&
           type != BlockType::WorldBound && !(value >= 110 && value <= 248);
}

// Dropped above a column of generated hills and caves, the mover falls and comes to stand on
// the column's top face, across chunk borders too.
TEST(GeneratedWorldMoverTest, StandsOnTheTopOfEveryColumnItIsDroppedOn) {
    VoxelEngine::Testing::GeneratorFixture<VoxelEngine::SquareBlockTerrainGenerator> fixture;
    fixture.generator.SetSeed("standing");
    VoxelEngine::World world("generated", "", 4, 4, 4);
    fixture.RunToEnd(fixture.generator.CreateWorldFromSeed(world));
    Testing::ChunkColliders colliders(fixture.engine, world);
    CharacterController& mover = AddMover(fixture.engine, 0.3f);

    int columns = 0;
    // Chunks are 8 blocks wide, so 7 and 8, 15 and 16, 23 and 24 lie on either side of a chunk
    // border.
    for (int x : {1, 7, 8, 15, 16, 23, 24, 30}) {
        for (int z : {2, 8, 19}) {
            int top = world.WorldVisibleSizeY() - 1;
            while (top >= 0 && !Collides(world(x, top, z).Type())) {
                --top;
            }
            // The scan ran out at -1: nothing in this column can be stood on, so it is not
            // counted.
            if (top < 0) {
                continue;
            }
            ++columns;
            SCOPED_TRACE(testing::Message() << "column " << x << ", " << z << " top " << top);
            PlaceFoot(mover, {x + 0.5f, world.WorldVisibleSizeY() + 1.0f, z + 0.5f});
            fixture.engine.RunFrame(Step);
            // 200 frames of 0.02 are 4 seconds of falling with no sideways speed.
            for (int frame = 0; frame < 200; ++frame) {
                mover.SimpleMove({0, 0, 0});
                fixture.engine.RunFrame(Step);
            }
            EXPECT_TRUE(mover.IsGrounded());
            // Block `top` fills y from top to top + 1, and the mover rests a skin width above that
            // face: top 9 gives a foot at 10.08.
            EXPECT_NEAR(Foot(mover), top + 1 + Skin, Tolerance);
            // Compared exactly, since a half is exact in a float here: the slightest sideways push
            // during the fall fails the test.
            EXPECT_EQ(mover.GetTransform().Position().x, x + 0.5f);
            EXPECT_EQ(mover.GetTransform().Position().z, z + 0.5f);
        }
    }
    // Of the 24 columns tried at most four may be skipped, so the test cannot pass by finding
    // nothing to stand on.
    EXPECT_GE(columns, 20);
}

// Three by three chunks with a stone floor whose top is at y = 2 and room for walls and steps;
// the test shapes the blocks, then Build meshes the chunks.
class MoverTest : public testing::Test {
protected:
    // Lays the floor and adds the mover but builds no colliders, so that a test or a derived
    // fixture can still change blocks. Hits gather in `hits` until a test clears them.
    explicit MoverTest(int floorTop = 2) : floorTop(floorTop) {
        Testing::MakeFloor(world, floorTop);
        mover = &AddMover(engine);
        mover->ColliderHit.Add([this](const ControllerColliderHit& hit) { hits.push_back(hit); });
    }

    // Call it after the last Fill: the chunks are meshed when ChunkColliders is constructed, and
    // blocks set later do not reach the colliders by themselves.
    void Build() {
        colliders.emplace(engine, world);
        engine.RunFrame(Step);
    }
    void Walk(const glm::vec3& speed, float seconds) {
        // Adding a half rounds to the nearest frame count instead of cutting off, so 0.1 seconds
        // gives 5 frames even if the division falls just short of 5.
        for (int i = 0; i < static_cast<int>(seconds / Step + 0.5f); ++i) {
            mover->SimpleMove(speed);
            engine.RunFrame(Step);
        }
    }

    int floorTop;
    Engine engine;
    VoxelEngine::World world{"room", "", 3, 1, 3};
    // Holds references into the engine and the world, so it is declared after both and destroyed
    // before them.
    std::optional<Testing::ChunkColliders> colliders;
    CharacterController* mover = nullptr;
    std::vector<ControllerColliderHit> hits;
};

TEST_F(MoverTest, WalkingIntoAWallStopsItASkinAwayAndSlidesItAlong) {
    Testing::Fill(world, {10, 2, 0}, {10, 4, 23}, BlockType::Stone);
    Build();
    struct Case {
        const char* name;
        glm::vec3 speed;
        float sideways;  // z travelled
    };
    const Case cases[] = {
        {"straight at it", {3, 0, 0}, 0},
        {"at 45 degrees", {2, 0, 2}, 2 * 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wall's face is at x = 10, so the centre can get to 9.52. At 45 degrees, 2 units a
        // second cover those 4.02 in about 2 seconds, and the rest of the walk is spent sliding.
        PlaceFoot(*mover, {5.5f, floorTop + Skin, 4.5f});
        Walk({0, 0, 0}, 0.1f);
        // Drops the contacts made while settling, so that only those of the walk are searched
        // below.
        hits.clear();
        Walk(c.speed, 2.5f);
        EXPECT_NEAR(mover->GetTransform().Position().x, 10 - Radius - Skin, Tolerance);
        EXPECT_NEAR(mover->GetTransform().Position().z, 4.5f + c.sideways, 0.1f);
        EXPECT_NEAR(Foot(*mover), floorTop + Skin, Tolerance);
        EXPECT_TRUE(mover->IsGrounded());
        EXPECT_TRUE(HasFlag(mover->Flags(), CollisionFlags::Sides));
        EXPECT_NEAR(mover->Velocity().x, 0, 1e-3f) << "blocked";
        EXPECT_NEAR(mover->Velocity().z, c.speed.z, 1e-3f) << "sliding on at full speed";

        // Searches from the end for the latest wall contact, the one that matches the final
        // position; the normal's x tells it from floor contacts.
        const auto wall = std::find_if(hits.rbegin(), hits.rend(),
                                       [](const auto& hit) { return hit.normal.x < -0.5f; });
        ASSERT_NE(wall, hits.rend());
        const ControllerColliderHit& hit = *wall;
        EXPECT_EQ(hit.controller, mover);
        // Each chunk has its own collider, so the final z picks the one to expect: near 4.5 it is
        // the first chunk along z, near 9.5 the second.
        const int z = static_cast<int>(mover->GetTransform().Position().z);
        EXPECT_EQ(hit.collider, &colliders->ColliderAt({10, 2, z}));
        EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(-1, 0, 0)), 0, 1e-6f);
        EXPECT_NEAR(hit.point.x, 10, Tolerance);
        // The hit reports the motion asked for, not the part left after blocking: at speed 3 that
        // is 0.06 along x.
        EXPECT_NEAR(glm::distance(hit.moveDirection * hit.moveLength,
                                  glm::vec3(c.speed.x, 0, c.speed.z) * Step),
                    0, 0.02f);
    }
}

TEST_F(MoverTest, ClimbsOnlyStepsWithinItsStepOffset) {
    struct Case {
        BlockType step;
        float height;
        float stepOffset;
        bool climbs;
    };
    const Case cases[] = {
        {BlockType::HalfBottomBrick, 0.5f, 0.3f, false},
        {BlockType::HalfBottomBrick, 0.5f, 0.6f, true},
        {BlockType::Stone, 1.0f, 0.6f, false},
        {BlockType::Stone, 1.0f, 1.1f, true},
    };
    Testing::Fill(world, {8, 2, 0}, {9, 2, 23}, BlockType::HalfBottomBrick);
    // Overwrites the far part of the half-block step, which leaves two lanes: half a block high at
    // z = 4.5 and a full block at z = 16.5.
    Testing::Fill(world, {8, 2, 12}, {9, 2, 23}, BlockType::Stone);
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " with " << c.stepOffset);
        const float z = c.step == BlockType::Stone ? 16.5f : 4.5f;
        mover->SetStepOffset(c.stepOffset);
        PlaceFoot(*mover, {5.5f, floorTop + Skin, z});
        Walk({0, 0, 0}, 0.1f);
        Walk({2, 0, 0}, 2.0f);
        if (c.climbs) {
            // Two seconds at speed 2 lead from 5.5 to about 9.5, still on the step that ends at x
            // = 10, so the foot can be checked at the step's height.
            EXPECT_GT(mover->GetTransform().Position().x, 8.5f);
            EXPECT_NEAR(Foot(*mover), floorTop + c.height + Skin, Tolerance);
        } else {
            EXPECT_NEAR(mover->GetTransform().Position().x, 8 - Radius - Skin, Tolerance);
            EXPECT_NEAR(Foot(*mover), floorTop + Skin, Tolerance);
        }
        EXPECT_TRUE(mover->IsGrounded());
    }
}

// A wall at x = 8 with openings: the step's lift must not keep the head in the lintel.
TEST_F(MoverTest, PassesOpeningsTwoBlocksHighButNoWallItCannotStepOver) {
    Testing::Fill(world, {8, 2, 0}, {8, 7, 23}, BlockType::Stone);
    // Two blocks of room, y = 2 to 4. The standing head is at 3.88, and a full lift of 0.6 would
    // put it at 4.48, inside the lintel.
    Testing::Fill(world, {8, 2, 4}, {8, 3, 4}, BlockType::Air);
    // A half-block threshold under a lintel two blocks above it.
    Testing::Fill(world, {8, 2, 10}, {8, 2, 10}, BlockType::HalfBottomBrick);
    Testing::Fill(world, {8, 3, 10}, {8, 3, 10}, BlockType::Air);
    Testing::Fill(world, {8, 4, 10}, {8, 4, 10}, BlockType::HalfTopBrick);
    // One block of room is too low for a mover 1.8 high, whatever its step offset.
    Testing::Fill(world, {8, 2, 16}, {8, 2, 16}, BlockType::Air);
    Testing::Fill(world, {8, 3, 20}, {8, 7, 20}, BlockType::Air);
    Build();
    struct Case {
        const char* name;
        float z;
        float stepOffset;
        bool passes;
    };
    const Case cases[] = {
        {"two high", 4.5f, 0.3f, true},
        {"two high, lifted higher than the head's room", 4.5f, 0.6f, true},
        {"two high over a half-block threshold", 10.5f, 0.6f, true},
        {"a threshold higher than the step offset", 10.5f, 0.3f, false},
        {"one high", 16.5f, 0.6f, false},
        {"a one-block wall, open above", 20.5f, 0.6f, false},
    };
    // With its skin the mover is 0.76 wide, which leaves 0.12 on each side of a one-block opening.
    const float radius = 0.3f;
    mover->SetRadius(radius);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mover->SetStepOffset(c.stepOffset);
        PlaceFoot(*mover, {5.5f, floorTop + Skin, c.z});
        Walk({0, 0, 0}, 0.1f);
        Walk({2, 0, 0}, 3.0f);
        const glm::vec3 position = mover->GetTransform().Position();
        if (c.passes) {
            // Well past the wall's far face at x = 9, so the foot must also be back on the floor
            // after a threshold.
            EXPECT_GT(position.x, 10.5f);
        } else {
            EXPECT_NEAR(position.x, 8 - radius - Skin, Tolerance);
        }
        EXPECT_NEAR(position.z, c.z, Tolerance);
        EXPECT_NEAR(Foot(*mover), floorTop + Skin, Tolerance);
        EXPECT_TRUE(mover->IsGrounded());
    }
}

TEST_F(MoverTest, FlagsNameTheSidesAMoveHit) {
    Testing::Fill(world, {10, 2, 0}, {10, 4, 23}, BlockType::Stone);
    Testing::Fill(world, {14, 4, 0}, {16, 4, 23}, BlockType::Stone);
    Build();
    struct Case {
        const char* name;
        glm::vec3 foot;
        glm::vec3 motion;
        // Level moves along the floor are expected to report Below too, although their motion has
        // no downward part.
        CollisionFlags flags;
        float footAfter;
    };
    const float standing = floorTop + Skin;
    // The ceiling's underside is at y = 4, so the foot can rise only from 2.08 to 2.12 there. The
    // wall case starts 0.22 short of its limit of 9.52 and asks for 1.
    const Case cases[] = {
        {"down onto the floor", {4.5f, 2.5f, 4.5f}, {0, -1, 0}, CollisionFlags::Below, standing},
        {"up into open air", {4.5f, standing, 4.5f}, {0, 1, 0}, CollisionFlags::None, standing + 1},
        {"up into the ceiling",
         {15.5f, standing, 4.5f},
         {0, 1, 0},
         CollisionFlags::Above,
         4 - Skin - Height},
        {"into the wall",
         {9.3f, standing, 4.5f},
         {1, 0, 0},
         CollisionFlags::Sides | CollisionFlags::Below,
         standing},
        {"along the floor", {4.5f, standing, 4.5f}, {1, 0, 0}, CollisionFlags::Below, standing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceFoot(*mover, c.foot);
        // Move takes a distance rather than a speed and acts at once, so no frame is run before
        // the position is read.
        EXPECT_EQ(mover->Move(c.motion), c.flags);
        EXPECT_EQ(mover->Flags(), c.flags);
        EXPECT_NEAR(Foot(*mover), c.footAfter, Tolerance);
    }
}

TEST_F(MoverTest, OverlapRecoveryPushesTheCapsuleOutOfAWall) {
    Testing::Fill(world, {10, 2, 0}, {10, 4, 23}, BlockType::Stone);
    Build();
    for (bool recovery : {true, false}) {
        SCOPED_TRACE(recovery);
        mover->SetEnableOverlapRecovery(recovery);
        // Puts the centre at x = 9.8, with the capsule 0.2 deep in the wall and its foot clear of
        // the floor.
        PlaceFoot(*mover, {10 - Radius + 0.2f, floorTop + 0.1f, 4.5f});
        // With no motion asked for, any change of x comes from the recovery alone. It ends at 9.6,
        // touching the wall without the skin's gap that a walk leaves.
        mover->Move({0, 0, 0});
        const float x = mover->GetTransform().Position().x;
        if (recovery) {
            EXPECT_NEAR(x, 10 - Radius, Tolerance);
        } else {
            EXPECT_EQ(x, 10 - Radius + 0.2f);
        }
    }
}

// A pit two blocks deep from x = 8 to 11 in a floor whose top is at y = 4.
class PitTest : public MoverTest {
protected:
    // The pit is dug before Build, so the base must not build the colliders itself. Two of the
    // floor's four layers stay as the pit's bottom, with its top at y = 2.
    PitTest() : MoverTest(4) {
        Testing::Fill(world, {8, 2, 0}, {10, 3, 23}, BlockType::Air);
        Build();
    }
};

TEST_F(PitTest, WalkingOffTheEdgeItFallsInAndStopsAtTheFarWall) {
    PlaceFoot(*mover, {5.5f, 4 + Skin, 4.5f});
    bool fell = false;
    for (int i = 0; i < 200; ++i) {
        mover->SimpleMove({2, 0, 0});
        engine.RunFrame(Step);
        // Remembers a single airborne frame, since by the end the mover stands again and the last
        // state alone would not show the fall.
        fell = fell || !mover->IsGrounded();
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(mover->IsGrounded());
    EXPECT_NEAR(Foot(*mover), 2 + Skin, Tolerance);
    // Unhindered, 4 seconds at speed 2 would lead to x = 13.5; the pit's far wall at 11 holds the
    // centre at 10.52.
    EXPECT_NEAR(mover->GetTransform().Position().x, 11 - Radius - Skin, Tolerance);
    EXPECT_EQ(mover->GetTransform().Position().z, 4.5f);
}

}  // namespace
}  // namespace Platform
