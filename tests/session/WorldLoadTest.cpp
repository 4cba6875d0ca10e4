/*
 * Tests how a session loads its world: which source the blocks come from, how far the loading bar
 * gets, and which chunk objects result. Each test creates a session through the shared context,
 * runs frames until the world is meshed and then inspects it. A marker block tells the sources
 * apart: Glass for the save file, Brick for the packed world and Dirt for a generated one. Tests
 * with several cases end each session before the next one starts.
 */
#include <string>
#include <vector>

#include "render/ChunkObject.h"
#include "session/SessionTestContext.h"

namespace VoxelGame::Testing {
namespace {

using WorldLoadTest = SessionTestContext;

TEST_F(WorldLoadTest, TakesTheFirstSourceThatHasTheWorldAndLogsEachStep) {
    struct Case {
        const char* name;
        bool saveFile;
        bool packedWorld;
        bool forceWorldGeneration;
        BlockType marker;
        std::vector<std::string> logged;  // in this order
        std::vector<std::string> absent;
    };
    // The "World Loaded in" lines are expected even where that source is lacking, so they mark an
    // attempt and not a success. The marker block is what shows which source won.
    const Case cases[] = {
        {"save file first",
         true,
         true,
         false,
         BlockType::Glass,
         {"[Voxel] World Loaded in: ", "[Voxel] Creating World Mesh"},
         {"[Voxel] Embedded World Loaded in: ", "[Voxel] World Created From Seed in: ",
          "Creating World Data"}},
        {"packed world without a save file",
         false,
         true,
         false,
         BlockType::Brick,
         {"[Voxel] World Loaded in: ", "[Voxel] Embedded World Loaded in: ",
          "[Voxel] Creating World Mesh"},
         {"[Voxel] World Created From Seed in: ", "Creating World Data"}},
        {"generation without either; trees after the meshing",
         false,
         false,
         false,
         BlockType::Dirt,
         {"[Voxel] World Loaded in: ", "[Voxel] Embedded World Loaded in: ", "Creating World Data",
          "[Voxel] World Created From Seed in: ", "[Voxel] Creating World Mesh",
          "Creating World Props", "[Voxel] World created in: "},
         {}},
        {"forced generation ignores the save file",
         true,
         true,
         true,
         BlockType::Dirt,
         {"Creating World Data", "[Voxel] Creating World Mesh", "Creating World Props"},
         {"[Voxel] World Loaded in: ", "[Voxel] Embedded World Loaded in: ",
          "[Voxel] World Created From Seed in: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A save left by the case before would win over the packed world of the next one.
        VoxelEngine::WorldSaveFileController::DeleteLocalSave(WorldId);
        if (c.saveFile) {
            WriteSaveFile(BlockType::Glass);
        }
        if (c.packedWorld) {
            AddPackedWorld(BlockType::Brick);
        }
        // Cleared just before the session starts, so that the indexes below count this case's
        // lines alone.
        log.Clear();
        CreateSession(
            {.forceWorldGeneration = c.forceWorldGeneration, .packedWorld = c.packedWorld});
        ASSERT_TRUE(RunUntilMeshed());

        EXPECT_EQ(BlockTypeName(MarkerType()), BlockTypeName(c.marker));
        // LogIndex gives -1 for a missing line, so starting at -1 makes the first line fail unless
        // it is found, and each later one must have a higher index.
        int previous = -1;
        for (const std::string& line : c.logged) {
            const int index = LogIndex(line);
            EXPECT_GT(index, previous) << line;
            previous = index;
        }
        for (const std::string& line : c.absent) {
            EXPECT_EQ(LogIndex(line), -1) << line;
        }
        EndSession();
        // Otherwise the packed world of one case would still be found by the case that expects
        // generation.
        engine.Assets().Remove(PackedWorldName);
    }
}

TEST_F(WorldLoadTest, TheBarReachesThreeQuartersWithCharactersAndFullWithout) {
    // Little memory on an Android device is what makes the session ask for "FewVillagers" instead
    // of "Villagers".
    Platform::DeviceInfo weak = StrongDevice();
    weak.SystemMemorySize = 512;
    weak.Platform = Platform::DevicePlatform::Android;
    struct Case {
        const char* name;
        bool npcs;
        Platform::DeviceInfo device;
        std::vector<std::string> requests;
        float afterMeshing;
    };
    const Case cases[] = {
        {"characters", true, StrongDevice(), {"Villagers"}, 0.75f},
        {"characters of a low-end phone", true, weak, {"FewVillagers"}, 0.75f},
        {"no characters", false, StrongDevice(), {}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Supplied before the session is created, so that the choice of characters is based on
        // this device.
        Platform::DeviceInfo::Supply(c.device);
        CreateSession({.npcs = c.npcs});
        ASSERT_TRUE(RunUntilMeshed());
        EXPECT_FLOAT_EQ(BarProgress(), c.afterMeshing);
        ASSERT_TRUE(RunUntilHandedOver());

        EXPECT_EQ(npcFactory->requests, c.requests);
        if (c.npcs) {
            // The factory may be asked only once the bar stands at three quarters; the characters
            // then fill the last quarter.
            EXPECT_FLOAT_EQ(npcFactory->barAtRequest, 0.75f);
            EXPECT_EQ(npcFactory->listener, session);
        }
        EXPECT_FLOAT_EQ(BarProgress(), 1.0f);
        EndSession();
    }
}

TEST_F(WorldLoadTest, EveryChunkGetsItsObjectUnderTheWorldTransform) {
    CreateSession();
    ASSERT_TRUE(RunUntilMeshed());
    const Platform::Transform& world = *root->GetTransform().Find("World");
    ASSERT_EQ(world.ChildCount(), 8);
    const Platform::Transform* chunk = world.Find("Chunk[1,0,1]");
    ASSERT_NE(chunk, nullptr);
    // The position is the chunk's index times its edge of 8 blocks, so index (1, 0, 1) lies at (8,
    // 0, 8).
    EXPECT_EQ(chunk->LocalPosition(), glm::vec3(8, 0, 8));
    auto* chunkObject = chunk->Object().GetComponent<VoxelEngine::ChunkObject>();
    ASSERT_NE(chunkObject, nullptr);
    // Compares addresses: the object has to refer to the world's own chunk, not to an equal copy.
    EXPECT_EQ(chunkObject->GetChunk(), &session->GetWorld()->ChunkAt(1, 0, 1));
    EXPECT_NE(chunkObject->ChunkMesh(), nullptr);
}

}  // namespace
}  // namespace VoxelGame::Testing
