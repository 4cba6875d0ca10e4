/*
 * Checks when a session writes its world to disk: at intervals, on pause, on going back and on
 * leaving, and not before the world is meshed. The tests count log lines and look for the save
 * file, while game time advances in exact eighths of a second, so a save can be pinned to a single
 * frame.
 */
#include <filesystem>

#include "render/ChunkObject.h"
#include "session/SessionTestContext.h"

namespace VoxelGame::Testing {
namespace {

using WorldSaveTest = SessionTestContext;

constexpr const char* Saved = "[Voxel] World Saved in: ";

TEST_F(WorldSaveTest, SavesOnlyOnceMeshedThenEveryIntervalAndOnPause) {
    CreateSession({.autoSave = true, .saveInterval = 2});
    engine.RunFrames(2, Frame);
    ASSERT_FALSE(session->WorldLoaded());
    // Two frames in, the world is not loaded, so pausing logs one warning and writes nothing;
    // resuming adds no second one.
    engine.SetAppPaused(true);
    engine.SetAppPaused(false);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "World save failure - world not loaded"), 1);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));

    ASSERT_TRUE(RunUntilMeshed());
    const float meshedAt = engine.Time().time;
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, Saved), 0) << "generated, not yet saved";
    // With an interval of 2 seconds this stops 15 frames after meshing, one short of the first
    // save. The next frame is the 16th and brings it.
    ASSERT_TRUE(RunUntil([&] { return engine.Time().time >= meshedAt + 2 - Frame; }));
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, Saved), 0);
    engine.RunFrame(Frame);
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, Saved), 1) << "first after one interval";
    ASSERT_TRUE(RunUntil([&] { return engine.Time().time >= meshedAt + 4; }));
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, Saved), 2);

    // Pausing saves at once, without a frame in between and without waiting for the next interval.
    engine.SetAppPaused(true);
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, Saved), 3);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(WorldSaveTest, OnlyTheFirstOnBackSaves) {
    CreateSession();
    ASSERT_TRUE(RunUntilMeshed());
    session->OnBack();
    session->OnBack();
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, Saved), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, "World Saved!"), 1);
}

TEST_F(WorldSaveTest, LeavingSavesTheEditedWorldAndTheNextVisitLoadsIt) {
    int disabled = 0;
    // The callback is static and refers to a local variable, so it is cleared after the first
    // visit, before the second session can call it.
    VoxelEngine::BaseWorldController::OnDisableAction = [&disabled] { ++disabled; };
    CreateSession({.packedWorld = true});
    AddPackedWorld(BlockType::Brick);
    ASSERT_TRUE(RunUntilMeshed());
    // Glass replaces the packed world's Brick, so the marker tells on the second visit whether the
    // edit was kept.
    session->GetWorld()->Set(
        MarkerCell, MarkerCell, MarkerCell,
        VoxelEngine::Block(BlockType::Glass, MarkerCell, MarkerCell, MarkerCell));
    EndSession();
    VoxelEngine::BaseWorldController::OnDisableAction = nullptr;

    EXPECT_EQ(log.Count(Platform::LogLevel::Info, "[Voxel] World Saved!"), 1);
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(VoxelEngine::BaseWorldController::VoxelPlayerData(), nullptr);
    EXPECT_FALSE(VoxelEngine::ChunkObject::SharedMaterials().has_value());

    log.Clear();
    // The packed world is still available and still named by the entry, so finding Glass shows
    // that the save file takes precedence.
    CreateSession({.packedWorld = true});
    ASSERT_TRUE(RunUntilMeshed());
    EXPECT_EQ(MarkerType(), BlockType::Glass);
    EXPECT_EQ(LogIndex("[Voxel] Embedded World Loaded in: "), -1);
}

TEST_F(WorldSaveTest, LeavingBeforeTheWorldIsMeshedWritesNothing) {
    struct Case {
        const char* name;
        std::function<bool()> leaveWhen;
    };
    // The conditions read root and engine when called, so the table can be built before a session
    // exists. Game time runs on through both cases, so the one that waits for it comes first; 0.5
    // is not enough, 0.625 is.
    const Case cases[] = {
        {"during the first second", [&] { return engine.Time().time > 0.5f; }},
        {"while the chunks are built",
         [&] { return root->GetTransform().Find("World")->ChildCount() > 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        CreateSession();
        ASSERT_TRUE(RunUntil(c.leaveWhen));
        ASSERT_FALSE(session->WorldLoaded());
        EndSession();
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "[Voxel] World save failure!"), 1);
        EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    }
}

}  // namespace
}  // namespace VoxelGame::Testing
