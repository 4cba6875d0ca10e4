/*
 * Checks the JSON that the inspect command's mesh subcommand prints for a chunk with one opaque
 * and one transparent block. The fixture saves that chunk as a world file, and Inspect runs the
 * executable on it and returns the exit status and both output streams. The tests use vertex and
 * index counts, along with a few chosen vertices, to pin down the build order, the lighting and
 * border switches, and the errors for a bad chunk or switch.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/io/TempFolder.h"
#include "voxel/BlockType.h"
#include "voxel/WorldSaveFileController.h"

namespace {

using VoxelEngine::BlockType;

struct Result {
    // -1 unless the wait status reports a normal exit, so an abnormal end cannot match an expected
    // 0, 1 or 2.
    int status;
    std::string out;
    std::string err;
};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One chunk of Air at full light holding a Dirt block at (2, 3, 4) and a Glass block at
// (5, 5, 5).
class InspectMeshTest : public testing::Test {
protected:
    InspectMeshTest() {
        std::vector<std::uint8_t> bytes(2 * 8 * 8 * 8);
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            bytes[i] = static_cast<std::uint8_t>(BlockType::Air);
            bytes[i + 1] = 255;
        }
        // Replaces the type byte and leaves the light at 255. The index has x fastest, then y,
        // then z: 2 + 8 * (3 + 8 * 4) = 282, so the Dirt type is byte 564.
        bytes[2 * (2 + 8 * (3 + 8 * 4))] = static_cast<std::uint8_t>(BlockType::Dirt);
        bytes[2 * (5 + 8 * (5 + 8 * 5))] = static_cast<std::uint8_t>(BlockType::Glass);
        VoxelEngine::WorldSaveFileController::WriteWorldFile(folder / "world.dat", {8, 8, 8}, bytes,
                                                             false);
    }

    Result Inspect(const std::string& arguments) {
        const std::string command =
            std::string(TARROWIND_EXECUTABLE) + " --data-dir " + (folder / "home").string() +
            " inspect " + (folder / "world.dat").string() + " " + arguments + " >" +
            (folder / "out").string() + " 2>" + (folder / "err").string() + " </dev/null";
        // The two files are read after the shell has ended, and the next call overwrites them.
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(folder / "out"),
                ReadText(folder / "err")};
    }

    Platform::TempFolder folder;
};

// A cube has 6 faces of 4 vertices, 24 in all, and 6 faces of 2 triangles, 36 indices. The glass
// brings 48 vertices, twice a cube's. The digits are checked in the raw text because parsing would
// lose how a float was printed: nine significant digits show 0.876 as 0.875999987, the tile's
// 0.875 plus 0.001.
TEST_F(InspectMeshTest, PrintsBothMeshesInBuildOrderWithNineDigitFloats) {
    const Result result = Inspect("mesh 0 0 0 --smooth-light off --voxel-border off");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto mesh = nlohmann::json::parse(result.out);
    ASSERT_EQ(mesh["vertices"].size(), 24u + 48u) << "the dirt's six faces, then the glass";
    // The block's cell starts at y = 3, so its top face lies at y = 4.
    EXPECT_EQ(mesh["vertices"][0], nlohmann::json({2, 4, 4})) << "the top face comes first";
    for (const char* list : {"colors", "uv", "uv2"}) {
        EXPECT_EQ(mesh[list].size(), 72u) << list;
    }
    EXPECT_EQ(mesh["colors"][0], nlohmann::json({255, 255, 255, 0}));
    EXPECT_EQ(mesh["uv2"][1], nlohmann::json({0, 1}));
    // Fatal, since the checks below index into the list.
    ASSERT_EQ(mesh["submeshes"].size(), 3u);
    EXPECT_EQ(mesh["submeshes"][0].size(), 36u);
    EXPECT_TRUE(mesh["submeshes"][1].empty());
    EXPECT_EQ(mesh["submeshes"][2].size(), 36u);
    ASSERT_EQ(mesh["collision"].size(), 2u);
    // The dirt collides with the same triangles it is drawn with.
    EXPECT_EQ(mesh["collision"][0], mesh["submeshes"][0]);
    EXPECT_EQ(mesh["collision"][1].size(), 36u);
    // Dirt's top tile of the default block list is (0, 0.875).
    EXPECT_NE(result.out.find("[0.00100000005,0.875999987]"), std::string::npos);
}

// Passes no switches first, then turns smooth light off to show that the darker colour came from
// it.
TEST_F(InspectMeshTest, SmoothLightAndVoxelBorderAreOnByDefault) {
    const Result result = Inspect("mesh 0 0 0");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto mesh = nlohmann::json::parse(result.out);
    // The dirt's faces in build order: top, front, left (+x), back, right, bottom.
    EXPECT_EQ(mesh["colors"][8], nlohmann::json({204, 204, 204, 0})) << "smooth light along x";
    // With the border switched off, the test above expects (0, 1) at vertex 1 instead.
    EXPECT_EQ(mesh["uv2"][0], nlohmann::json({0, 0})) << "every edge open";

    // Vertex 8 is the first of the third face, as each face has four. It drops to 204 with smooth
    // light and stays at 255 without it, even with attenuation on.
    const Result flat = Inspect("mesh 0 0 0 --smooth-light off --light-attenuation on");
    ASSERT_EQ(flat.status, 0) << flat.err;
    EXPECT_EQ(nlohmann::json::parse(flat.out)["colors"][8], nlohmann::json({255, 255, 255, 0}));
}

TEST_F(InspectMeshTest, AChunkOutsideTheGridOrABadSwitchEndsWithOneLine) {
    struct Case {
        std::string arguments;
        int status;
    };
    // The world is a single chunk of 8 x 8 x 8, so (0, 0, 0) is the one valid position. A position
    // outside it gives status 1, a switch value that is neither on nor off gives 2.
    const Case cases[] = {
        {"mesh 1 0 0", 1}, {"mesh 0 -1 0", 1}, {"mesh 0 0 0 --smooth-light yes", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Result result = Inspect(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.out.empty());
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

}  // namespace
