/*
 * Opens the harbour's world over save files that are corrupt, cut short or impossible to rewrite,
 * then checks the bytes on disk, the log and the player's notice. The two load tests write a save
 * first and open the scene afterwards, since the file is read during that load. The failure test
 * opens the scene once, then points the current AppPaths at one broken data folder after another
 * and saves by pausing. Log counts cover the lines since the last `Clear()`.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/AppPaths.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TempFolder.h"
#include "platform/ui/Text.h"
#include "session/VoxelWorldController.h"
#include "session/WorldSceneFixture.h"
#include "voxel/BlockTypes.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"
#include "voxel/WorldFileFormat.h"
#include "voxel/WorldSaveFileController.h"

namespace VoxelGame {
namespace {

// The harbour's world scene opened over save files of its own.
class WorldSceneSaveTest : public WorldSceneFixture {
protected:
    // Two bytes per block, header not counted: 192 * 32 * 192 * 2 = 2,359,296. The `ull` keeps the
    // whole product in 64 bits.
    static constexpr std::uint64_t BlockBytes = 192ull * 32 * 192 * 2;

    // A world file of the harbour's size holding stone, cut after `blockBytes` of block data.
    static std::vector<std::uint8_t> StoneWorldFile(std::uint64_t blockBytes = BlockBytes) {
        // The header announces the full size however short the block data is cut, which is what
        // makes a short file detectable.
        const auto header = VoxelEngine::WorldFileFormat::EncodeHeader({192, 32, 192});
        std::vector<std::uint8_t> bytes(header.begin(), header.end());
        // Each turn appends one whole block, type byte first, so an odd `blockBytes` rounds up: 3
        // would give 4 bytes.
        for (std::uint64_t i = 0; i < blockBytes; i += 2) {
            bytes.push_back(static_cast<std::uint8_t>(VoxelEngine::BlockType::Stone));
            bytes.push_back(200);
        }
        return bytes;
    }
    // Asked for on each call rather than stored, because the failure test changes the current
    // AppPaths between cases.
    static std::filesystem::path SaveFile() {
        return VoxelEngine::WorldSaveFileController::FullFilePath("harbour", false, true);
    }
    // A read without a result comes back empty, so a missing file and an empty one compare equal
    // here.
    static std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
        return Platform::ReadFileBytes(path).value_or(std::vector<std::uint8_t>{});
    }
    // The assertion returns from this helper only; a calling test records the failure but runs on.
    static void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(Platform::WriteFileAtomically(path, bytes));
    }

    // Opens the harbour and waits for its world; the loading screen's notice line, or null.
    const Platform::Ui::Text* OpenHarbourWithNotice() {
        // The world has to be chosen before the scene loads, and a test's save files have to be in
        // place before this call.
        ChooseWorld("harbour");
        engine.Scenes().LoadScene("TarrowindPlayer");
        _session = engine.FindObjectOfType<VoxelWorldController>();
        Platform::SceneObject* notice = engine.Find("LoadingNotice");
        // The null checks come first because the wait dereferences `_session`. gtest's ASSERT
        // macros need a void function, so failure is recorded by hand and callers assert on the
        // null result.
        if (_session == nullptr || notice == nullptr || !WaitForWorld(*_session)) {
            ADD_FAILURE() << "the harbour's world did not load";
            return nullptr;
        }
        return notice->GetComponent<Platform::Ui::Text>();
    }

    // The log lines at the level that hold every fragment.
    std::vector<std::string> LinesWith(Platform::LogLevel level,
                                       const std::vector<std::string>& fragments) const {
        std::vector<std::string> found;
        for (const Platform::LogLine& line : log.Lines()) {
            // Starts from the level match and can only turn false, so an empty fragment list
            // returns every line at that level.
            bool all = line.level == level;
            for (const std::string& fragment : fragments) {
                all = all && line.text.find(fragment) != std::string::npos;
            }
            if (all) {
                found.push_back(line.text);
            }
        }
        return found;
    }

    // Not owned; set by OpenHarbourWithNotice() and null until then.
    VoxelWorldController* _session = nullptr;
};

// One flipped bit makes the height negative: the file is kept beside itself, after an earlier
// damaged save, and the harbour starts from its packed world.
TEST_F(WorldSceneSaveTest, ASaveThatDoesNotLoadIsKeptAsideAndThePlayerIsTold) {
    std::vector<std::uint8_t> damaged = StoneWorldFile();
    // Byte 7 is the top byte of the height, so this bit is its sign: 32, or 0x00000020, becomes
    // 0x80000020.
    damaged[7] ^= 0x80;
    Write(SaveFile(), damaged);
    const std::filesystem::path earlier = SaveFile().string() + ".damaged";
    Write(earlier, {1, 2, 3});

    const Platform::Ui::Text* notice = OpenHarbourWithNotice();
    ASSERT_NE(notice, nullptr);
    // `.damaged` is already taken by the earlier file, so the new copy gets a number instead of
    // replacing it.
    const std::filesystem::path kept = SaveFile().string() + ".damaged.1";
    EXPECT_EQ(Bytes(kept), damaged);
    EXPECT_EQ(Bytes(earlier), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    // The colon ties the match to the save itself; the bare path would also be found inside
    // `harbour.dat.damaged.1`.
    EXPECT_EQ(LinesWith(Platform::LogLevel::Error, {SaveFile().string() + ":", "negative"}).size(),
              1u);
    EXPECT_EQ(LinesWith(Platform::LogLevel::Warning, {kept.string()}).size(), 1u);
    EXPECT_TRUE(log.Contains("[Voxel] Embedded World Loaded in: "));
    EXPECT_NE(notice->GetText().find("harbour.dat.damaged.1"), std::string::npos)
        << notice->GetText();
    EXPECT_EQ(notice->GetText().find('\n'), std::string::npos);
}

// A save cut inside its block data loads, the rest as dirt, but a copy of it is kept first.
TEST_F(WorldSceneSaveTest, AShortSaveLoadsWithDirtAndACopyIsKept) {
    const std::vector<std::uint8_t> shortSave = StoneWorldFile(BlockBytes / 2);
    Write(SaveFile(), shortSave);

    const Platform::Ui::Text* notice = OpenHarbourWithNotice();
    ASSERT_NE(notice, nullptr);
    const std::filesystem::path kept = SaveFile().string() + ".damaged";
    EXPECT_EQ(Bytes(kept), shortSave);
    EXPECT_EQ(Bytes(SaveFile()), shortSave) << "not yet saved over";
    EXPECT_EQ(LinesWith(Platform::LogLevel::Warning,
                        {SaveFile().string(), std::to_string(BlockBytes / 2), kept.string()})
                  .size(),
              1u);
    EXPECT_FALSE(log.Contains("[Voxel] Embedded World Loaded in: "));
    VoxelEngine::World& world = *_session->GetWorld();
    // Half the data covers 96 of the 192 layers along z, so z 10 comes from the file and z 150
    // lies past its end.
    EXPECT_EQ(world(10, 5, 10).Type(), VoxelEngine::BlockType::Stone);
    EXPECT_EQ(world(10, 5, 150).Type(), VoxelEngine::BlockType::Dirt);
    EXPECT_EQ(world(10, 5, 150).Light(), 51);
    EXPECT_NE(notice->GetText().find("harbour.dat.damaged"), std::string::npos)
        << notice->GetText();
    EXPECT_NE(notice->GetText().find("dirt"), std::string::npos) << notice->GetText();
}

// A tmpfs of its own mounted on a folder while this lives; needs root.
class ScopedTmpfs {
public:
    // A refused mount leaves an ordinary folder behind, and writes then land there; callers must
    // ask Mounted() before relying on the size limit.
    ScopedTmpfs(const std::filesystem::path& folder, std::uint64_t bytes) : _folder(folder) {
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes);
        _mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~ScopedTmpfs() {
        // Unmounts only what was mounted here; MNT_DETACH lets go of the folder even if something
        // in it is still open.
        if (_mounted) {
            ::umount2(_folder.c_str(), MNT_DETACH);
        }
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    bool Mounted() const { return _mounted; }
    bool MakeReadOnly() {
        return ::mount("tmpfs", _folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    std::uint64_t FreeBytes() const {
        // Zeroed first, so a failed call reports 0 bytes free.
        struct statvfs status {};
        ::statvfs(_folder.c_str(), &status);
        return std::uint64_t{status.f_bavail} * status.f_frsize;
    }

private:
    std::filesystem::path _folder;
    bool _mounted = false;
};

// Saves that fail on pause and on leaving name the file and the reason, keep the old save whole
// and leave no temporary file; the session remembers the failure for the command's exit.
TEST_F(WorldSceneSaveTest, AFailedSaveIsLoggedAndKeepsTheOldSaveWhole) {
    ASSERT_NE(OpenHarbourWithNotice(), nullptr);
    const Platform::AppPaths original = Platform::AppPaths::Current();
    const bool root = ::geteuid() == 0;
    const std::vector<std::uint8_t> oldSave = StoneWorldFile();
    const Platform::TempFolder cases;
    // Declared after `cases`, so on any exit from the test it is unmounted before the folder that
    // holds it is destroyed.
    std::unique_ptr<ScopedTmpfs> disk;
    struct Case {
        std::string name;
        std::string reason;
        // Makes the data folder fail; false when this machine cannot.
        std::function<bool(const std::filesystem::path& data)> prepare;
    };
    const auto saveFolder = [](const std::filesystem::path& data) {
        return data / "Games" / "VoxelGame";
    };
    const Case table[] = {
        // Root writes into any folder, but not onto a read-only mount.
        {"read-only folder", root ? "Read-only file system" : "Permission denied",
         [&](const std::filesystem::path& data) {
             if (root) {
                 // Room for eight saves, so the read-only mount is the cause of the failure, not a
                 // lack of space.
                 disk = std::make_unique<ScopedTmpfs>(saveFolder(data), 8 * BlockBytes);
             }
             Write(saveFolder(data) / "harbour.dat", oldSave);
             if (!root) {
                 // Only the write permission goes; the old save stays readable for the comparison
                 // before and after.
                 std::filesystem::permissions(saveFolder(data), std::filesystem::perms::owner_write,
                                              std::filesystem::perm_options::remove);
                 return true;
             }
             return disk->Mounted() && disk->MakeReadOnly();
         }},
        {"the save path a folder", "Is a directory",
         [&](const std::filesystem::path& data) {
             std::filesystem::create_directories(saveFolder(data) / "harbour.dat");
             return true;
         }},
        {"full disk", "No space left",
         [&](const std::filesystem::path& data) {
             // Room for one and a half saves: with the old one in place under 1,179,648 bytes
             // remain, too few for a second full copy beside it.
             disk = std::make_unique<ScopedTmpfs>(saveFolder(data), BlockBytes + BlockBytes / 2);
             Write(saveFolder(data) / "harbour.dat", oldSave);
             return disk->Mounted();
         }},
        {"the data folder a file", "Not a directory",
         [&](const std::filesystem::path& data) {
             std::ofstream(data) << "not a folder";
             return true;
         }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path data = cases / c.name;
        // Runs before the paths are switched, so a skipped case leaves the previous paths current.
        if (!c.prepare(data)) {
            std::cout << "[  SKIPPED ] " << c.name << ": needs root to mount a tmpfs"
                      << (root ? " (mount refused)" : "") << "\n";
            disk.reset();
            continue;
        }
        Platform::AppPaths::SetCurrent(Platform::AppPaths(data, cases / "config", cases / "cache"));
        const std::uint64_t free = disk ? disk->FreeBytes() : 0;
        // Where the save path is a folder or lies beneath a file, this is empty, and the later
        // check only shows that no save appeared.
        const std::vector<std::uint8_t> before = Bytes(SaveFile());
        log.Clear();
        engine.SetAppPaused(true);
        // Resumes so that the next case can pause again.
        engine.SetAppPaused(false);

        EXPECT_EQ(LinesWith(Platform::LogLevel::Error,
                            {"[Voxel] World save failed: ", SaveFile().string(), c.reason})
                      .size(),
                  1u)
            << (log.Lines().empty() ? "" : log.Lines().back().text);
        // The error outlives each case, so matching this case's reason shows that it replaced the
        // one before.
        EXPECT_NE(VoxelEngine::BaseWorldController::LastSaveError().find(c.reason),
                  std::string::npos);
        EXPECT_EQ(Bytes(SaveFile()), before);
        EXPECT_FALSE(std::filesystem::exists(
            VoxelEngine::WorldSaveFileController::FullTempFilePath("harbour", false)));
        if (disk) {
            EXPECT_EQ(disk->FreeBytes(), free) << "the partial file is gone";
        }
        disk.reset();
        std::error_code ignored;
        // Gives the write permission back so the temporary folder can be removed. Errors are
        // ignored because in the last case this folder does not exist.
        std::filesystem::permissions(saveFolder(data), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }

    // Leaving saves once more: the failure is logged, not swallowed.
    log.Clear();
    // The paths still point at the last case, whose data folder is a file. It needs no root and is
    // not undone by the loop, so this save fails on every machine; keep such a case last.
    for (Platform::Scene* scene : engine.Scenes().LoadedScenes()) {
        engine.Scenes().UnloadScene(*scene);
    }
    engine.RunFrame(0.0f);
    EXPECT_EQ(LinesWith(Platform::LogLevel::Error, {"[Voxel] World save failed: "}).size(), 1u);
    EXPECT_FALSE(log.Contains("[Voxel] World Saved!"));
    EXPECT_FALSE(VoxelEngine::BaseWorldController::LastSaveError().empty());
    // Restored only after the leaving save, which would otherwise go to the original folder and
    // succeed.
    Platform::AppPaths::SetCurrent(original);
}

}  // namespace
}  // namespace VoxelGame
