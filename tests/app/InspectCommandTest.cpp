/*
 * Runs the inspect subcommand as a separate process on small world files and compares its line of
 * JSON, or its line of error, with what is expected. The fixture's constructor writes the files;
 * Inspect sends the program's two output streams to files in the same folder and reads them back
 * into a Result. The tables check both streams, so a success must leave the error output empty and
 * a failure the standard output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/io/TempFolder.h"
#include "voxel/BlockType.h"
#include "voxel/WorldFileFormat.h"
#include "voxel/WorldSaveFileController.h"

namespace {

using VoxelEngine::BlockType;
using VoxelEngine::WorldFileFormat;
using VoxelEngine::WorldSaveFileController;

struct Result {
    int status;
    std::string out;
    std::string err;
};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A world file of 16 x 8 x 8 blocks, all zero but for three, and a few broken files.
class InspectCommandTest : public testing::Test {
protected:
    InspectCommandTest() {
        // Two bytes for each of 16 * 8 * 8 = 1024 blocks, 2048 in total.
        std::vector<std::uint8_t> bytes(2 * 16 * 8 * 8, 0);
        SetBlock(bytes, 0, 0, 0, static_cast<std::uint8_t>(BlockType::Stone), 200);
        SetBlock(bytes, 3, 2, 1, static_cast<std::uint8_t>(BlockType::Water), 255);
        SetBlock(bytes, 3, 5, 1, 200, 0);
        WorldSaveFileController::WriteWorldFile(folder / "world.dat", {16, 8, 8}, bytes, false);
        WriteBytes("short.dat", "12345");
        const auto negative = WorldFileFormat::EncodeHeader({8, -8, 8});
        WriteBytes("negative.dat", std::string(negative.begin(), negative.end()));
        // Each side is within MaxSide, but the 54,000,000,000,000 bytes they need exceed
        // MaxBlockDataBytes.
        const auto huge = WorldFileFormat::EncodeHeader({30000, 30000, 30000});
        WriteBytes("huge.dat", std::string(huge.begin(), huge.end()));
        // Needs 1,800,000,000 bytes, within MaxBlockDataBytes, but none follow the header, far
        // more than the 64 MiB that may be missing.
        const auto claim = WorldFileFormat::EncodeHeader({30000, 30000, 1});
        WriteBytes("claim.dat", std::string(claim.begin(), claim.end()));
    }

    static void SetBlock(std::vector<std::uint8_t>& bytes, int x, int y, int z, std::uint8_t type,
                         std::uint8_t light) {
        // The 16 and 8 must match the header written by the constructor. Block (3, 2, 1) is 3 + 16
        // * (2 + 8) = 163, so its type is byte 326 and its light byte 327.
        const std::size_t i = x + 16 * (y + 8 * z);
        bytes[2 * i] = type;
        bytes[2 * i + 1] = light;
    }

    void WriteBytes(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Inspect starts the program.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    Result Inspect(const std::string& arguments) {
        const std::string command = std::string(TARROWIND_EXECUTABLE) + " --data-dir " +
                                    (folder / "home").string() + " inspect " + arguments + " >" +
                                    (folder / "out").string() + " 2>" + (folder / "err").string() +
                                    " </dev/null";
        const int status = std::system(command.c_str());
        // system returns a wait status, not the exit code; -1 marks a run that did not exit
        // normally, which matches no expected status.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(folder / "out"),
                ReadText(folder / "err")};
    }

    std::string File(const std::string& name) const { return (folder / name).string(); }

    Platform::TempFolder folder;
};

TEST_F(InspectCommandTest, PrintsWhatTheWorldAccessorReads) {
    struct Case {
        std::string arguments;
        nlohmann::json expected;
    };
    // What an all-zero block is expected to read as: the stored light 0 comes back as 51, as it
    // does for the block of type 200, while lights 200 and 255 come back unchanged.
    const nlohmann::json dirt = {{"type", "Dirt"}, {"value", 0}, {"light", 51}};
    // Positions outside the world are answers, not errors: they read as WorldBound with status 0.
    // The column lists y from 0 to 7, so the water set at y = 2 is its third entry.
    const Case cases[] = {
        {"info", {{"size", {16, 8, 8}}, {"bytes", 12 + 2048}, {"missing", 0}}},
        {"block 0 0 0", {{"position", {0, 0, 0}}, {"type", "Stone"}, {"value", 2}, {"light", 200}}},
        {"block 3 2 1",
         {{"position", {3, 2, 1}}, {"type", "Water"}, {"value", 250}, {"light", 255}}},
        {"block 3 5 1",
         {{"position", {3, 5, 1}}, {"type", nullptr}, {"value", 200}, {"light", 51}}},
        {"block -1 0 0",
         {{"position", {-1, 0, 0}}, {"type", "WorldBound"}, {"value", 254}, {"light", 255}}},
        {"block 16 0 0",
         {{"position", {16, 0, 0}}, {"type", "WorldBound"}, {"value", 254}, {"light", 255}}},
        {"column 3 1",
         {{"x", 3},
          {"z", 1},
          {"blocks",
           {dirt,
            dirt,
            {{"type", "Water"}, {"value", 250}, {"light", 255}},
            dirt,
            dirt,
            {{"type", nullptr}, {"value", 200}, {"light", 51}},
            dirt,
            dirt}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Result result = Inspect(File("world.dat") + " " + c.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(LineCount(result.out), 1);
        // Compared as parsed JSON, so spacing and key order do not matter.
        EXPECT_EQ(nlohmann::json::parse(result.out), c.expected) << result.out;
        EXPECT_TRUE(result.err.empty()) << result.err;
    }
    // A column outside the world still has the world's height: index 7 is the top of 8.
    const Result column = Inspect(File("world.dat") + " column 99 -4");
    EXPECT_EQ(nlohmann::json::parse(column.out)["blocks"][7]["type"], "WorldBound");
}

// The game loads a file cut inside its block data, the rest as dirt; info says how much is gone.
TEST_F(InspectCommandTest, InfoCountsTheBlockDataAShortFileLacks) {
    const auto header = WorldFileFormat::EncodeHeader({16, 8, 8});
    // Of the 2048 bytes the header declares 1000 are there, so 1048 are missing, few enough for
    // the file to be accepted.
    WriteBytes("cut.dat", std::string(header.begin(), header.end()) + std::string(1000, '\2'));
    const Result result = Inspect(File("cut.dat") + " info");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out),
              nlohmann::json({{"size", {16, 8, 8}}, {"bytes", 12 + 1000}, {"missing", 1048}}))
        << result.out;
}

TEST_F(InspectCommandTest, BadArgumentsAndBadFilesEndWithOneLine) {
    struct Case {
        std::string arguments;
        int status;
        const char* fragment;
    };
    // Status 2 is for arguments that cannot be parsed, with the missing or bad one named, and 1
    // for files that cannot be used. 99999999999 does not fit in 32 bits and must be refused, not
    // wrapped.
    const Case cases[] = {
        {"", 2, "FILE"},
        {File("world.dat"), 2, "subcommand"},
        {File("world.dat") + " block 1 2", 2, "Z"},
        {File("world.dat") + " block x 0 0", 2, "X"},
        {File("world.dat") + " column 1", 2, "Z"},
        {File("world.dat") + " block 99999999999 0 0", 2, "X"},
        {File("missing.dat") + " info", 1, "missing.dat"},
        {File("short.dat") + " info", 1, "too few"},
        {File("negative.dat") + " block 0 0 0", 1, "negative"},
        {File("huge.dat") + " info", 1, "more than"},
        {File("claim.dat") + " info", 1, "only 0 follow"},
        {folder.Path().string() + " info", 1, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Result result = Inspect(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(LineCount(result.err), 1) << result.err;
        EXPECT_NE(result.err.find(c.fragment), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

}  // namespace
