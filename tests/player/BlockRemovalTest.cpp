/*
 * Removes blocks with the pickaxe, the drill and the explosive and compares the emptied cells with
 * the announced counts. The pickaxe is driven through the phases of a long press, while the other
 * two are started by a direct call to DestroyBlock. An operation that removes something adds one
 * map of block types and counts to the listener's list, so the length of that list shows how many
 * operations took effect. Frames are run by hand to step through clips, flights and cool-downs.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "common/PoolDescription.h"
#include "player/SkillsScene.h"

namespace VoxelGame::Character::Testing {
namespace {

using State = CharacterSkills::LongPressState;
using Counts = std::map<BlockType, int>;
using Tools = ToolData::Tools;

const glm::vec3 Down{0.0f, -1.0f, 0.0f};

// A set needs a strict order for its keys. Comparing x, then y, then z makes two cells equal
// exactly when all three agree.
struct CellOrder {
    bool operator()(const Vector3i& a, const Vector3i& b) const {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
};
using Cells = std::set<Vector3i, CellOrder>;

// The cells of the box that no longer hold a block.
Cells Emptied(SkillsScene& scene, const Vector3i& from, const Vector3i& to) {
    Cells emptied;
    // Both corners belong to the box. Cells that were air from the start are reported too, so the
    // box has to be filled beforehand.
    for (int x = from.x; x <= to.x; ++x) {
        for (int y = from.y; y <= to.y; ++y) {
            for (int z = from.z; z <= to.z; ++z) {
                if (scene.TypeAt({x, y, z}) == BlockType::Air) {
                    emptied.insert({x, y, z});
                }
            }
        }
    }
    return emptied;
}

// A press held still until the hold phase, then for the given frames.
void HoldPress(SkillsScene& scene, int holdFrames) {
    // The phases must come in this order: begin, detected, any number of holds, end. A frame is
    // run before each hold, but none between the last hold and the end.
    scene.Press(State::Begin);
    scene.Run(2);
    scene.Press(State::Detected);
    for (int frame = 0; frame < holdFrames; ++frame) {
        scene.Run(1);
        scene.Press(State::Hold);
    }
    scene.Press(State::End);
}

TEST(BlockRemovalTest, EachPickaxePressRemovesOneBlockEvenWhileItsClipStillPlays) {
    SkillsScene scene;
    // A column under one ray: when a block is gone, the next one down is what the following press
    // meets.
    scene.Place({4, 10, 7}, BlockType::Stone);
    scene.Place({4, 9, 7}, BlockType::Dirt);
    scene.Place({4, 8, 7}, BlockType::Brick);
    scene.Aim({4.5f, 14.0f, 7.5f}, Down);

    // However long the hold, one press takes one block. Sixty frames here must leave the dirt
    // below alone.
    HoldPress(scene, 60);
    EXPECT_EQ(scene.TypeAt({4, 10, 7}), BlockType::Air);
    EXPECT_EQ(scene.TypeAt({4, 9, 7}), BlockType::Dirt);
    EXPECT_EQ(scene.listener.removed, (std::vector<Counts>{{{BlockType::Stone, 1}}}));
    EXPECT_FALSE(scene.skills->IsProcessingLongPress());

    HoldPress(scene, 2);
    EXPECT_EQ(scene.TypeAt({4, 9, 7}), BlockType::Air);
    // Pressed while the use clip plays: the pickaxe takes the press and waits for the clip.
    HoldPress(scene, 60);
    EXPECT_EQ(scene.TypeAt({4, 8, 7}), BlockType::Air);
    // One map per press, in the order of the presses, not one total for all three.
    EXPECT_EQ(scene.listener.removed,
              (std::vector<Counts>{
                  {{BlockType::Stone, 1}}, {{BlockType::Dirt, 1}}, {{BlockType::Brick, 1}}}));
}

TEST(BlockRemovalTest, ThePickaxeLeavesIndestructibleBlocks) {
    for (BlockType type : {BlockType::HardStone, BlockType::Lava}) {
        SCOPED_TRACE(VoxelEngine::BlockTypeName(type));
        SkillsScene scene;
        scene.Place({4, 10, 7}, type);
        scene.Aim({4.5f, 14.0f, 7.5f}, Down);

        HoldPress(scene, 30);

        EXPECT_EQ(scene.TypeAt({4, 10, 7}), type);
        // A press that removes nothing is not announced, not even with an empty count.
        EXPECT_TRUE(scene.listener.removed.empty());
    }
}

TEST(BlockRemovalTest, TheDrillBoresASectionAcrossItsViewAndCoolsDown) {
    struct Case {
        const char* name;
        glm::vec3 eye;
        glm::vec3 direction;
        Vector3i from;  // the filled box
        Vector3i to;
        Vector3i hardStone;
        Vector3i dirt;
        Cells section;
    };
    // Upright section for a view along x: 3 cells wide in z, 4 high in y and one deep, 12 in all.
    Cells across;
    for (int z = 19; z <= 21; ++z) {
        for (int y = 4; y <= 7; ++y) {
            across.insert({10, y, z});
        }
    }
    // Level section for a view straight down: 3 by 3 in a single layer, 9 cells.
    Cells flat;
    for (int x = 9; x <= 11; ++x) {
        for (int z = 19; z <= 21; ++z) {
            flat.insert({x, 5, z});
        }
    }
    // The filled box reaches one cell past the section on each side and has one more layer behind
    // it, so a bore that is too wide or too deep shows up. The hard stone and the dirt are both
    // inside the section.
    const Case cases[] = {
        {"along -x",
         {13.0f, 5.5f, 20.5f},
         {-1.0f, 0.0f, 0.0f},
         {9, 3, 18},
         {10, 8, 22},
         {10, 6, 20},
         {10, 4, 19},
         across},
        {"straight down",
         {10.5f, 9.0f, 20.5f},
         Down,
         {8, 4, 18},
         {12, 5, 22},
         {11, 5, 21},
         {9, 5, 19},
         flat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillsScene scene;
        scene.Select(Tools::Drill);
        scene.Fill(c.from, c.to, BlockType::Stone);
        scene.Fill(c.hardStone, c.hardStone, BlockType::HardStone);
        scene.Fill(c.dirt, c.dirt, BlockType::Dirt);
        // The block that the ray meets in both cases.
        scene.Place({10, 5, 20}, BlockType::Stone);
        scene.Aim(c.eye, c.direction);

        scene.skills->DestroyBlock(SkillsScene::Middle);

        Cells expected = c.section;
        // The drill passes over the hard stone and still clears the cells around it.
        expected.erase(c.hardStone);
        EXPECT_EQ(Emptied(scene, c.from, c.to), expected);
        // One of the emptied cells held dirt. Across the view that makes 12 - 1 - 1 = 10 stone,
        // and straight down 9 - 1 - 1 = 7.
        const int stone = static_cast<int>(expected.size()) - 1;
        EXPECT_EQ(scene.listener.removed,
                  (std::vector<Counts>{{{BlockType::Stone, stone}, {BlockType::Dirt, 1}}}));

        // Puts the aimed block back, so that the refused press has something it could have
        // removed.
        scene.Place({10, 5, 20}, BlockType::Stone);
        scene.Run(10);
        EXPECT_FALSE(scene.Tool()->CanStartOperation(false));
        scene.skills->DestroyBlock(SkillsScene::Middle);
        EXPECT_EQ(scene.TypeAt({10, 5, 20}), BlockType::Stone);
        // Sixteen frames after the bore the drill is ready again; after ten it was not.
        scene.Run(6);
        EXPECT_TRUE(scene.Tool()->CanStartOperation(false));
    }
}

TEST(BlockRemovalTest, TheExplosiveClearsTheSphereAfterItsFlightAndRefusesPressesUntilCool) {
    SkillsScene scene;
    scene.Select(Tools::TNT);
    const Vector3i center{50, 10, 50};
    // A row of 11 through the centre, longer than the blast, so that its ends show where the
    // sphere stops.
    scene.Fill({45, 10, 50}, {55, 10, 50}, BlockType::Stone);
    scene.Fill({48, 10, 50}, {48, 10, 50}, BlockType::HardStone);
    scene.Fill({50, 10, 53}, {50, 10, 53}, BlockType::Dirt);
    scene.Place(center, BlockType::Stone);
    scene.Aim({50.5f, 14.0f, 50.5f}, Down);

    scene.skills->DestroyBlock(SkillsScene::Middle);
    // One frame into the flight the trail is visible and the block still stands: the blast comes
    // when the flight ends, not with the press.
    scene.Run(1);
    const VoxelEngine::Utils::PoolDescription* trails =
        VoxelEngine::Utils::DynamicObjectPool::Instance()->FindPool("Trail");
    ASSERT_NE(trails, nullptr);
    ASSERT_FALSE(trails->Pool().empty());
    // Kept so that the same pooled object can be checked again once the flight is over.
    Platform::SceneObject* trail = trails->Pool()[0].Get();
    EXPECT_TRUE(trail->ActiveSelf());
    EXPECT_EQ(scene.TypeAt(center), BlockType::Stone);
    // Pressed again during the flight.
    scene.skills->DestroyBlock(SkillsScene::Middle);

    scene.Run(10);
    EXPECT_FALSE(trail->ActiveSelf());
    // Cells up to 4 away from the centre are cleared. 45 and 55, at a distance of 5, remain, and
    // so does the hard stone at 48.
    EXPECT_EQ(Emptied(scene, {45, 10, 50}, {55, 10, 50}), (Cells{{46, 10, 50},
                                                                 {47, 10, 50},
                                                                 {49, 10, 50},
                                                                 {50, 10, 50},
                                                                 {51, 10, 50},
                                                                 {52, 10, 50},
                                                                 {53, 10, 50},
                                                                 {54, 10, 50}}));
    EXPECT_EQ(scene.TypeAt({50, 10, 53}), BlockType::Air);
    // A single map, so the press made during the flight set off no second blast. The 8 stone
    // blocks are the emptied cells listed above.
    EXPECT_EQ(scene.listener.removed,
              (std::vector<Counts>{{{BlockType::Stone, 8}, {BlockType::Dirt, 1}}}));

    // Pressed during the cool-down, then after it.
    scene.Place({50, 4, 50}, BlockType::Stone);
    scene.skills->DestroyBlock(SkillsScene::Middle);
    // Enough frames for a flight as well as for the cool-down. A press that had merely been queued
    // would have removed the block by now.
    scene.Run(20);
    EXPECT_EQ(scene.TypeAt({50, 4, 50}), BlockType::Stone);
    EXPECT_EQ(scene.listener.removed.size(), 1u);
    scene.skills->DestroyBlock(SkillsScene::Middle);
    // The blast again needs its flight before the block is gone.
    scene.Run(10);
    EXPECT_EQ(scene.TypeAt({50, 4, 50}), BlockType::Air);
    EXPECT_EQ(scene.listener.removed.size(), 2u);
}

}  // namespace
}  // namespace VoxelGame::Character::Testing
