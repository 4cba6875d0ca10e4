/*
 * Checks, on real files in a temporary folder, how a damaged save is set aside under a free name,
 * either moved or copied, and what remains when there is no save to set aside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/TempFolder.h"
#include "voxel/DamagedSaveFile.h"

namespace VoxelEngine {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Binary mode keeps the bytes unchanged; a file that cannot be opened reads as an empty
    // string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(DamagedSaveFileTest, EachKeptSaveTakesTheNextFreeNameAndKeepsItsBytes) {
    const Platform::TempFolder folder;
    const fs::path save = folder / "forest.dat";
    const char* expected[] = {"forest.dat.damaged", "forest.dat.damaged.1", "forest.dat.damaged.2"};
    for (int i = 0; i < 3; ++i) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the save is set aside.
        std::ofstream(save, std::ios::binary) << "save " << i;
        const fs::path kept =
            i == 1 ? DamagedSaveFile::KeepCopy(save) : DamagedSaveFile::Keep(save);
        EXPECT_EQ(kept, folder / expected[i]);
        EXPECT_EQ(ReadText(kept), "save " + std::to_string(i));
        EXPECT_EQ(fs::exists(save), i == 1) << "a copy leaves the save in place";
    }
}

TEST(DamagedSaveFileTest, AFailedCopyLeavesNothingBehind) {
    const Platform::TempFolder folder;
    const fs::path save = folder / "forest.dat";
    // No save was written, so both calls fail on a missing source.
    EXPECT_THROW(DamagedSaveFile::KeepCopy(save), fs::filesystem_error);
    EXPECT_THROW(DamagedSaveFile::Keep(save), fs::filesystem_error);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

}  // namespace
}  // namespace VoxelEngine
