/*
 * Checks that WriteFileAtomically either replaces the whole file or leaves things as they were,
 * and that ReadFileBytes gives back the bytes or a reason. Each test works in a TempFolder of its
 * own. Besides the contents, the tests compare folder listings, since a leftover temporary file
 * would show only there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/AtomicFile.h"
#include "platform/io/TempFolder.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed before the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    // The marker keeps a file that cannot be read from passing as an empty one.
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
}

std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        entries.push_back(entry.path().filename());
    }
    // A directory iterator gives no fixed order, so the names are sorted to make listings
    // comparable. Folders inside are listed but not entered.
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(AtomicFileTest, WritesBinaryBytesIntoNewFoldersAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const fs::path target = folder / "a/b/world.dat";
    // Three mebibytes and 17 bytes, so the size is no multiple of a usual buffer size and a lost
    // last piece would show.
    std::vector<std::uint8_t> bytes(3 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // 131 is odd, so the values run through all 256 bytes before they repeat: 0, 131, 6 and so
        // on. Zeros and line endings are among them, which text handling could damage.
        bytes[i] = static_cast<std::uint8_t>(i * 131 % 256);
    }

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, bytes, &error)) << error;

    EXPECT_EQ(ReadFileBytes(target), bytes);
    EXPECT_EQ(Entries(target.parent_path()), std::vector<fs::path>{"world.dat"});
}

TEST(AtomicFileTest, ReplacesLongerContentsAndWritesEmptyFiles) {
    TempFolder folder;
    const fs::path target = folder / "settings.json";
    // Thirty characters, so writing over them in place would leave a tail behind "short".
    WriteText(target, "a much longer previous content");

    ASSERT_TRUE(WriteFileAtomically(target, std::string_view("short")));
    EXPECT_EQ(ReadText(target), "short");

    // An empty view is valid input and gives a file of no bytes.
    ASSERT_TRUE(WriteFileAtomically(target, std::string_view()));
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_EQ(Entries(folder.Path()), std::vector<fs::path>{"settings.json"});
}

// A bare name has an empty parent path, so there is no folder to create and the file belongs in
// the working folder.
TEST(AtomicFileTest, WritesIntoTheWorkingFolderForABareFileName) {
    TempFolder folder;
    const fs::path previous = fs::current_path();
    fs::current_path(folder.Path());

    const bool written = WriteFileAtomically("bare.txt", std::string_view("here"));

    // The working folder is shared by the process, so it is put back before the checks and before
    // the temporary folder is removed.
    fs::current_path(previous);
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadText(folder / "bare.txt"), "here");
}

// Permission bits do not stop root, so each failure comes from the shape of the folders.
TEST(AtomicFileTest, FailureKeepsThePreviousStateAndReportsTheReason) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*prepare)(const fs::path& folder);
        const char* target;
        const char* reason;
    };
    // The folders that stand in the way have something inside, so they can be neither replaced by
    // a file nor removed as empty. The third case relies on the temporary file being the target's
    // name with .tmp added.
    const Case cases[] = {
        {"target is a folder",
         [](const fs::path& folder) { fs::create_directories(folder / "target/inside"); }, "target",
         "Is a directory"},
        {"parent is a regular file",
         [](const fs::path& folder) { WriteText(folder / "file", "x"); }, "file/target", "file"},
        {"temporary path is a folder",
         [](const fs::path& folder) {
             WriteText(folder / "target", "previous");
             fs::create_directories(folder / "target.tmp/inside");
         },
         "target", "target.tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        c.prepare(folder.Path());
        const std::vector<fs::path> before = Entries(folder.Path());
        // False for a folder and for a path below a regular file, so the contents are compared
        // only in the third case.
        const bool targetWasFile = fs::is_regular_file(folder / c.target);
        const std::string previous = targetWasFile ? ReadText(folder / c.target) : "";

        std::string error;
        EXPECT_FALSE(WriteFileAtomically(folder / c.target, std::string_view("new"), &error));

        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The reason has to fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // Nothing may be added or removed, and that includes the blocking target.tmp folder, which
        // the failed write must leave alone.
        EXPECT_EQ(Entries(folder.Path()), before);
        if (targetWasFile) {
            EXPECT_EQ(ReadText(folder / c.target), previous);
        }
    }
}

TEST(AtomicFileTest, ReadReportsMissingFilesAndFolders) {
    TempFolder folder;
    struct Case {
        fs::path path;
        const char* reason;
    };
    const Case cases[] = {
        {folder / "missing.dat", "No such file or directory"},
        {folder.Path(), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        // A failed read gives nullopt, which is not equal to an empty vector of bytes.
        EXPECT_EQ(ReadFileBytes(c.path, &error), std::nullopt);
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Platform
