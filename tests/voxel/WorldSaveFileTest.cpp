/*
 * Exercises saving and loading of voxel worlds against real files under a scoped data folder, and
 * loading of packed worlds from the engine's asset table. A save is a 12-byte header of three
 * sizes followed by the world's block bytes, and it reaches its final name by way of a temporary
 * file. Most tests paint a world, save it and compare the file or a second world byte for byte.
 * The asynchronous loads report through a callback, which the helpers turn into a value the test
 * can wait for or inspect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/BinaryAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/Lockstep.h"
#include "platform/core/Log.h"
#include "voxel/ScopedDataFolder.h"
#include "voxel/World.h"
#include "voxel/WorldFileFormat.h"
#include "voxel/WorldLoadException.h"
#include "voxel/WorldSaveFileController.h"

namespace VoxelEngine {
namespace {

namespace fs = std::filesystem;
using Controller = WorldSaveFileController;

// Subfolders are listed too, so comparing with a one-name set also proves that no temporary file
// was left. The folder must exist, or the iterator throws.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
    // A test starts without the save folder, and an output stream does not create missing folders.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A copy in a vector, so that two worlds can be compared with EXPECT_EQ.
std::vector<std::uint8_t> Bytes(const World& world) {
    return {world.WorldInBytes().begin(), world.WorldInBytes().end()};
}

// A small world with a few blocks written into it.
void Paint(World& world, BlockType type) {
    world.Set(0, 0, 0, Block(type, 0, 0, 0));
    // The far corner of a world of 3 x 2 x 4 chunks, which is 24 x 16 x 32 cells.
    world.Set(23, 15, 31, Block(BlockType::Height, 23, 15, 31));
    Block& lit = world(7, 8, 9);
    lit.SetType(type);
    lit.SetLight(180);
}

class WorldSaveFileTest : public testing::Test {
protected:
    // Spelled out here without asking the controller, so a change to the controller's folder shows
    // up as a failure.
    fs::path SaveFolder() const { return data.Data() / "Games" / "VoxelGame"; }

    ScopedDataFolder data;
};

TEST_F(WorldSaveFileTest, FolderAndFileNames) {
    const std::string root = data.Data().string();
    EXPECT_EQ(Controller::DirectoryPath(false).string(), root + "/Games/VoxelGame/");
    EXPECT_EQ(Controller::DirectoryPath(true).string(),
              root + "/ZivGames/MiniGames/VoxelGame/Packs/Embedded/Data/");
    EXPECT_EQ(Controller::TempFileName("forest"), "temp_forest.dat");
    EXPECT_EQ(Controller::FileName("forest", true), "forest.dat");
    EXPECT_EQ(Controller::FileName("forest", false), "forest.bytes");
    EXPECT_EQ(Controller::FullTempFilePath("forest", false).string(),
              root + "/Games/VoxelGame/temp_forest.dat");
    EXPECT_EQ(Controller::FullTempFilePath("forest", true).string(),
              root + "/ZivGames/MiniGames/VoxelGame/Packs/Embedded/Data/temp_forest.dat");
    // The second argument picks the folder, packed or local, and the third the extension: true for
    // .dat, false for .bytes. Temporary names end in .dat in both folders.
    EXPECT_EQ(Controller::FullFilePath("forest", false, true).string(),
              root + "/Games/VoxelGame/forest.dat");
    EXPECT_EQ(Controller::FullFilePath("forest", true, false).string(),
              root + "/ZivGames/MiniGames/VoxelGame/Packs/Embedded/Data/forest.bytes");
}

TEST_F(WorldSaveFileTest, SaveCreatesTheFolderAndLeavesExactlyTheSaveFile) {
    World world("forest", "", 3, 2, 4);
    Paint(world, BlockType::Stone);
    // Without this check, a folder that was already there would hide a save that does not create
    // it.
    ASSERT_FALSE(fs::exists(SaveFolder()));
    world.SaveSync(true, false);

    EXPECT_EQ(FilesIn(SaveFolder()), std::set<std::string>{"forest.dat"});
    const std::vector<std::uint8_t> file = ReadAll(SaveFolder() / "forest.dat");
    // This has to be an assertion that stops the test: the comparisons below take their length
    // from the header and the world, and would read past the end of a shorter file.
    ASSERT_EQ(file.size(), 12 + world.WorldInBytes().size());
    const auto header = WorldFileFormat::EncodeHeader({24, 16, 32});
    EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
    EXPECT_TRUE(std::equal(file.begin() + 12, file.end(), world.WorldInBytes().begin()));
}

TEST_F(WorldSaveFileTest, SavedWorldReloadsWithTheSameSizesAndBytes) {
    World saved("forest", "", 3, 2, 4);
    Paint(saved, BlockType::Glass);
    saved.SaveSync(true, false);

    // Never painted, so the blocks checked below can only have come from the file.
    World loaded("forest", "", 3, 2, 4);
    loaded.Load(Controller::DirectoryPath(false), "forest.dat");
    EXPECT_EQ(loaded.WorldVisibleSizeX(), 24);
    EXPECT_EQ(loaded.WorldVisibleSizeY(), 16);
    EXPECT_EQ(loaded.WorldVisibleSizeZ(), 32);
    EXPECT_EQ(Bytes(loaded), Bytes(saved));
    EXPECT_EQ(loaded(7, 8, 9).Type(), BlockType::Glass);
    EXPECT_EQ(loaded(7, 8, 9).Light(), 180);
    EXPECT_EQ(loaded(23, 15, 31).Type(), BlockType::Height);
}

TEST_F(WorldSaveFileTest, StaleTemporaryFileIsConsumedAndItsTailDropped) {
    // Longer than the new save, which is 12 + 16 * 16 * 16 * 2 = 8204 bytes. If the old file were
    // overwritten without being cut, the size check would see 100000.
    WriteText(SaveFolder() / "temp_forest.dat", std::string(100000, 'x'));
    World world("forest", "", 2, 2, 2);
    Paint(world, BlockType::Sand);
    world.SaveSync(true, false);

    EXPECT_EQ(FilesIn(SaveFolder()), std::set<std::string>{"forest.dat"});
    EXPECT_EQ(fs::file_size(SaveFolder() / "forest.dat"), 12 + world.WorldInBytes().size());
}

TEST_F(WorldSaveFileTest, EachSaveReplacesTheLastAndAFailedSaveKeepsIt) {
    World world("forest", "", 2, 2, 2);
    Paint(world, BlockType::Stone);
    world.SaveSync(true, false);
    Paint(world, BlockType::Brick);
    world.SaveSync(true, false);
    const std::vector<std::uint8_t> second = ReadAll(SaveFolder() / "forest.dat");
    // Byte 12 is the first after the header, the type of block (0, 0, 0), which Paint sets.
    EXPECT_EQ(second[12], static_cast<std::uint8_t>(BlockType::Brick));

    // A folder under the temporary name cannot be opened as a file for writing, so the save fails
    // before the finished file is replaced.
    fs::create_directory(SaveFolder() / "temp_forest.dat");
    // The world in memory now differs from the file, so a save that wrote through in spite of the
    // error would be noticed.
    Paint(world, BlockType::Lava);
    EXPECT_THROW(world.SaveSync(true, false), fs::filesystem_error);
    EXPECT_EQ(ReadAll(SaveFolder() / "forest.dat"), second);
}

// "<prefix><whole milliseconds> ms"
bool IsTimingLine(const std::string& line, const std::string& prefix) {
    if (!line.starts_with(prefix) || !line.ends_with(" ms")) {
        return false;
    }
    // The 3 is the length of " ms": "[Voxel] World Saved in: 12 ms" leaves "12".
    const std::string number = line.substr(prefix.size(), line.size() - prefix.size() - 3);
    // all_of is true for an empty range, so a line without a number needs its own check. Signs and
    // decimal points are refused.
    return !number.empty() &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST_F(WorldSaveFileTest, SaveLogsItsThreeTimings) {
    // The capture must exist before the save, whose lines it collects.
    Platform::LogCapture log;
    World("forest", "", 1, 1, 1).SaveSync(true, false);
    const char* prefixes[] = {"[Voxel] World file write in: ", "[Voxel] World file moved in: ",
                              "[Voxel] World Saved in: "};
    // Stops the test on any other count, since the loop indexes three lines. The order matters
    // too: write, move, then the whole save.
    ASSERT_EQ(log.Lines().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log.Lines()[i].level, Platform::LogLevel::Info);
        EXPECT_TRUE(IsTimingLine(log.Lines()[i].text, prefixes[i])) << log.Lines()[i].text;
    }
}

TEST_F(WorldSaveFileTest, EditorSaveWritesThePackedWorldFile) {
    World world("forest", "", 1, 1, 1);
    // These flags choose the .bytes name and the packed folder, the reverse of the player's save.
    world.SaveSync(false, true);
    EXPECT_EQ(FilesIn(Controller::DirectoryPath(true)), std::set<std::string>{"forest.bytes"});
    EXPECT_FALSE(fs::exists(SaveFolder()));
}

TEST_F(WorldSaveFileTest, DeleteLocalSaveRemovesOnlyTheSaveFile) {
    // Nothing has been saved yet, not even the folder exists, and deleting must still not throw.
    EXPECT_NO_THROW(Controller::DeleteLocalSave("forest"));

    World world("forest", "", 1, 1, 1);
    // Three files stand before the delete: the local forest.dat, the packed forest.bytes and the
    // local meadow.dat. The last two must survive.
    world.SaveSync(true, false);
    world.SaveSync(false, true);
    World("meadow", "", 1, 1, 1).SaveSync(true, false);
    Controller::DeleteLocalSave("forest");
    EXPECT_EQ(FilesIn(SaveFolder()), std::set<std::string>{"meadow.dat"});
    EXPECT_TRUE(fs::exists(Controller::FullFilePath("forest", true, false)));
}

TEST_F(WorldSaveFileTest, LoadFailuresAreWorldLoadExceptionsNamingTheFile) {
    // Five bytes, fewer than the 12 of the header.
    WriteText(SaveFolder() / "short.dat", "12345");
    // The first size is four 0xff bytes, -1 as a signed 32-bit number in either byte order; the
    // other two are positive. The explicit length 4 fixes how many bytes are taken.
    WriteText(SaveFolder() / "negative.dat",
              std::string("\xff\xff\xff\xff", 4) + std::string(8, 1));
    fs::create_directories(SaveFolder() / "folder.dat");
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {{"missing.dat", "No such file"},
                          {"folder.dat", "folder"},
                          {"short.dat", "too few"},
                          {"negative.dat", "negative"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new world for each case, so one failed load cannot affect the next.
        World world("forest", "", 1, 1, 1);
        try {
            world.Load(Controller::DirectoryPath(false), c.file);
            // Reached only when Load returns without throwing. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const WorldLoadException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.file), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            // The message has to fit on one line.
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

struct AsyncOutcome {
    bool loaded;
    std::thread::id thread;
};

// Blocks until the callback has run. No engine frames run meanwhile, so a callback that waited for
// a frame would hang the test. The callback must come exactly once: a second set_value on the same
// promise throws.
AsyncOutcome LoadAsyncAndWait(World& world) {
    std::promise<AsyncOutcome> outcome;
    world.LoadAsync([&outcome](bool loaded) {
        outcome.set_value({loaded, std::this_thread::get_id()});
    });
    return outcome.get_future().get();
}

TEST_F(WorldSaveFileTest, LoadAsyncReadsTheSaveFileOnAWorkerThread) {
    World saved("forest", "", 2, 2, 2);
    Paint(saved, BlockType::WoodPlank);
    saved.SaveSync(true, false);

    World world("forest", "", 2, 2, 2);
    const AsyncOutcome outcome = LoadAsyncAndWait(world);
    EXPECT_TRUE(outcome.loaded);
    // The callback noted the thread it ran on, which must not be the one that asked for the load.
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(Bytes(world), Bytes(saved));
}

TEST_F(WorldSaveFileTest, LoadAsyncReportsFalseForAMissingOrBrokenSave) {
    World missing("forest", "", 1, 1, 1);
    EXPECT_FALSE(LoadAsyncAndWait(missing).loaded);

    // Seven bytes cannot hold the header. Unlike Load, which throws, the asynchronous load reports
    // this as false.
    WriteText(SaveFolder() / "broken.dat", "1234567");
    World broken("broken", "", 1, 1, 1);
    EXPECT_FALSE(LoadAsyncAndWait(broken).loaded);
}

TEST_F(WorldSaveFileTest, InLockstepLoadAsyncHasFinishedWhenItReturns) {
    World saved("forest", "", 2, 2, 2);
    Paint(saved, BlockType::WoodPlank);
    saved.SaveSync(true, false);
    World world("forest", "", 2, 2, 2);
    std::optional<bool> loaded;
    // A static switch that outlives this test's objects, so it is on just for the one call and off
    // again before anything is checked.
    Platform::Lockstep::SetEnabled(true);
    world.LoadAsync([&loaded](bool success) { loaded = success; });
    Platform::Lockstep::SetEnabled(false);
    // Read without waiting: an optional that was never set is not equal to true, so a callback
    // still to come would fail here.
    EXPECT_EQ(loaded, true);
    EXPECT_EQ(Bytes(world), Bytes(saved));
}

TEST_F(WorldSaveFileTest, OverlappingAsyncLoadsBothFinish) {
    World saved("forest", "", 2, 2, 2);
    saved.SaveSync(true, false);
    World world("forest", "", 2, 2, 2);
    std::promise<bool> first;
    std::promise<bool> second;
    // Both loads of the same world start before either is waited for. Each has its own promise, so
    // a lost or doubled report cannot pass for the other's.
    world.LoadAsync([&first](bool loaded) { first.set_value(loaded); });
    world.LoadAsync([&second](bool loaded) { second.set_value(loaded); });
    EXPECT_TRUE(first.get_future().get());
    EXPECT_TRUE(second.get_future().get());
}

// Adds nothing to Component; the tests need some component on which to start the load task.
class Starter : public Platform::Component {};

class WorldAssetLoadTest : public testing::Test {
protected:
    WorldAssetLoadTest() : starter(engine.CreateObject("session").AddComponent<Starter>()) {}

    // The outcome reported by the task, or nothing when it has not reported.
    std::optional<bool> RunLoad(World& world) {
        // Stays empty until the callback runs, which keeps "not reported" apart from "reported
        // false". The callback writes to this local, so the task has to report within the single
        // frame run below.
        std::optional<bool> outcome;
        starter.StartTask(
            world.LoadFromAssetBundle(starter, [&outcome](bool loaded) { outcome = loaded; }));
        engine.RunFrame(1.0f / 60);
        return outcome;
    }

    // Must be called before RunLoad, which looks the world up by this name.
    void AddAsset(const std::string& name, const std::string& bytes) {
        engine.Assets().Add(std::make_shared<Platform::BinaryAsset>(
            name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    }

    // Declared before starter, because members are initialised in this order and starter is made
    // from the engine.
    Platform::Engine engine;
    Starter& starter;
};

TEST_F(WorldAssetLoadTest, LoadsThePackedWorldNamedByTheWorldAsset) {
    const auto header = WorldFileFormat::EncodeHeader({8, 8, 8});
    std::string file(header.begin(), header.end());
    // 8 * 8 * 8 blocks of two bytes each, all zero.
    file += std::string(1024, '\0');
    // Byte 22 is the type of the sixth block: past the 12-byte header come two bytes a block, type
    // first, with x running fastest from the origin. That makes it block (5, 0, 0), as checked
    // below.
    file[12 + 2 * 5] = static_cast<char>(BlockType::Lamp);
    AddAsset("ForestWorld", file);

    World world("forest", "ForestWorld", 1, 1, 1);
    EXPECT_EQ(RunLoad(world), std::optional<bool>(true));
    EXPECT_EQ(world(5, 0, 0).Type(), BlockType::Lamp);
}

TEST_F(WorldAssetLoadTest, MissingOrUnreadablePackedWorldReportsFalse) {
    // An asset that exists but is shorter than the header, so it is found and then cannot be read.
    AddAsset("Broken", "short");
    Platform::LogCapture log;
    for (const char* asset : {"", "NoSuchWorld", "Broken"}) {
        SCOPED_TRACE(asset);
        World world("forest", asset, 1, 1, 1);
        EXPECT_EQ(RunLoad(world), std::optional<bool>(false));
        // The world keeps the storage of its single chunk, 512 blocks of two bytes, after a failed
        // load.
        EXPECT_EQ(world.WorldInBytes().size(), 1024u);
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "\"Broken\""), 1);
}

}  // namespace
}  // namespace VoxelEngine
