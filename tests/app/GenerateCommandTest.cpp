/*
 * Runs the generate command into a temporary data folder and checks the bytes of the save files it
 * writes. The helpers read a file and decode its header, and the tests compute block offsets by
 * hand, so they fix the file layout as well as the generators' results. They cover a flat world,
 * fields and curves taken from a configuration file, trees that come out the same on every run,
 * and failures that end with one line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/TempFolder.h"
#include "support/RunTarrowind.h"

namespace {

using Testing::LineCount;
using Testing::RunTarrowind;

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Puts four bytes together with the lowest first: 16, 0, 0, 0 gives 16. The top byte is made
// unsigned before its shift, as it can reach the sign bit. The caller has to make sure that offset
// + 3 lies inside the data.
std::int32_t ReadInt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::int32_t>(bytes[offset] | bytes[offset + 1] << 8 |
                                     bytes[offset + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

class GenerateCommandTest : public testing::Test {
protected:
    Testing::CommandResult Generate(const std::string& arguments) {
        return RunTarrowind("--data-dir " + _folder.string() + " generate " + arguments);
    }
    // Has to match where the program saves: "data" inside the folder given by --data-dir, then the
    // controller's relative path for worlds.
    fs::path SaveFile(const std::string& id) const {
        return _folder / "data" / "Games" / "VoxelGame" / (id + ".dat");
    }

    // Has to stay above _folder, which is initialised from it.
    const Platform::TempFolder _temp;
    const fs::path _folder = _temp.Path();
};

TEST_F(GenerateCommandTest, WritesTheSaveFileOfTheGeneratedWorld) {
    const Testing::CommandResult result = Generate(
        "--generator plane --seed abc --world-size 2,1,3 "
        "--dirt-height 3 --id flat");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find(SaveFile("flat").string()), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(" ms"), std::string::npos);

    const std::vector<std::uint8_t> bytes = ReadFile(SaveFile("flat"));
    // --world-size counts units of 8 blocks: 2,1,3 gives 16 x 8 x 24.
    constexpr int SizeX = 16, SizeY = 8, SizeZ = 24;
    // Asserted because the reads below index the vector unchecked: 12 + 3072 * 2 = 6156 bytes.
    ASSERT_EQ(bytes.size(), 12u + SizeX * SizeY * SizeZ * 2);
    EXPECT_EQ(ReadInt(bytes, 0), SizeX);
    EXPECT_EQ(ReadInt(bytes, 4), SizeY);
    EXPECT_EQ(ReadInt(bytes, 8), SizeZ);
    // Lava, Stone, Dirt, Dirt, Grass, Height, then lit Air, in every column.
    const std::uint8_t types[] = {3, 2, 0, 0, 1, 253, 252, 252};
    // One light for each entry of types: 51 in the solid cells, 255 from the Height cell upwards.
    const std::uint8_t lights[] = {51, 51, 51, 51, 51, 255, 255, 255};
    // The samples take in both edges of the world and cells on either side of the 8-block borders.
    for (int z : {0, 7, 23}) {
        for (int x : {0, 9, 15}) {
            for (int y = 0; y < SizeY; ++y) {
                // For x 9, y 4, z 7: 4 + 8 * 7 = 60, 60 * 16 + 9 = 969, and 12 + 2 * 969 = 1950,
                // where a grass block has type 1.
                const std::size_t i = 12 + 2 * (x + SizeX * (y + SizeY * z));
                EXPECT_EQ(bytes[i], types[y]) << x << " " << y << " " << z;
                EXPECT_EQ(bytes[i + 1], lights[y]) << x << " " << y << " " << z;
            }
        }
    }
    // The temporary file is renamed to the final name, so it must be gone after a successful run.
    EXPECT_FALSE(fs::exists(SaveFile("flat").parent_path() / "temp_flat.dat"));
}

TEST_F(GenerateCommandTest, ConfigurationSetsGeneratorFieldsAndCurves) {
    // Does nothing if the folder is there already; opening the stream below would not create it.
    fs::create_directories(_folder);
    const fs::path config = _folder / "isle.json";
    // Every column at the sea: sand under lit water.
    std::ofstream(config) << R"({"_waterHeight": 40,
        "_terrainCurve": {"keys": [{"time": 0, "value": 1}]},
        "_terrainCurveZ": {"keys": [{"time": 0, "value": 0.5}, {"time": 1, "value": 1}]}})";
    // The generator's name is in capitals here and in small letters elsewhere, so its case must
    // not matter.
    const Testing::CommandResult result = Generate(
        "--generator ISLE --seed abc --world-size 1,4,1 --config " + config.string() + " --id sea");
    ASSERT_EQ(result.status, 0) << result.output;
    const std::vector<std::uint8_t> bytes = ReadFile(SaveFile("sea"));
    ASSERT_EQ(bytes.size(), 12u + 8 * 32 * 8 * 2);
    const std::uint8_t types[] = {11, 13, 250, 253};
    for (int y = 0; y < 4; ++y) {
        // The column at x 5, z 2 of a world of 8 x 32 x 8 blocks; its lowest cell lies at 12 + 2 *
        // (5 + 8 * 64) = 1046.
        const std::size_t i = 12 + 2 * (5 + 8 * (y + 32 * 2));
        EXPECT_EQ(bytes[i], types[y]) << y;
    }
    EXPECT_EQ(bytes[12 + 2 * (5 + 8 * (2 + 32 * 2)) + 1], 255);
}

// Wood and foliage cells of a world file.
std::pair<int, int> CountTrees(const std::vector<std::uint8_t>& bytes) {
    int wood = 0;
    int foliage = 0;
    // Starts after the 12-byte header and steps by 2 to stay on the type bytes. A light byte read
    // by mistake could be counted as a tree block.
    for (std::size_t i = 12; i < bytes.size(); i += 2) {
        wood += bytes[i] == 4;
        foliage += bytes[i] >= 7 && bytes[i] <= 10;
    }
    return {wood, foliage};
}

TEST_F(GenerateCommandTest, PropsDrawTreesThatRepeatOnEveryRun) {
    const std::string plane = "--generator plane --seed abc --world-size 4,4,4 --dirt-height 3 ";
    // The same world without --props. Its count of zero below shows that the blocks counted in the
    // other worlds come from the props.
    ASSERT_EQ(Generate(plane + "--id bare").status, 0);
    const Testing::CommandResult first = Generate(plane + "--props --id first");
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(Generate(plane + "--props --id second").status, 0);

    EXPECT_EQ(CountTrees(ReadFile(SaveFile("bare"))), std::make_pair(0, 0));
    const std::vector<std::uint8_t> trees = ReadFile(SaveFile("first"));
    const auto [wood, foliage] = CountTrees(trees);
    EXPECT_GE(wood, 7) << "at least one trunk of 7 blocks";
    EXPECT_GT(foliage, wood);
    // The whole files are compared, so the light has to repeat as well as the trees.
    EXPECT_EQ(ReadFile(SaveFile("second")), trees);
    // A trunk stands on grass: the cell above a grass cell (y = 4) holds wood somewhere.
    bool trunkOnGrass = false;
    for (int z = 0; z < 32 && !trunkOnGrass; ++z) {
        for (int x = 0; x < 32 && !trunkOnGrass; ++x) {
            // Row y 5 lies just above the grass, and one wood block in it is enough. For x 0, z 1
            // the offset is 12 + 2 * 32 * (5 + 32) = 2380.
            trunkOnGrass = trees[12 + 2 * (x + 32 * (5 + 32 * z))] == 4;
        }
    }
    EXPECT_TRUE(trunkOnGrass);
}

TEST_F(GenerateCommandTest, BadArgumentsAndFailuresEndWithOneLine) {
    fs::create_directories(_folder);
    // The first file breaks off after a key and is not valid JSON; the second is valid but gives a
    // string where a number belongs. Each must fail in its own way with status 1.
    std::ofstream(_folder / "broken.json") << "{\"_seed\": ";
    std::ofstream(_folder / "wrong.json") << R"({"_dirtHeight": "high"})";
    std::ofstream(_folder / "blocked") << "a file where the world folder should go";
    struct Case {
        std::string arguments;
        int status;
    };
    // All the other arguments are valid, so a failure can come only from the configuration file
    // added at the end.
    const std::string config = " --generator plane --seed s --world-size 1,1,1 --id c --config ";
    // Bad arguments give status 2. The world sizes have a missing part, a zero and a value that is
    // too large; the id becomes part of a file name, so one with a path in it is refused.
    const std::vector<Case> cases = {
        {"--generator Mountains --seed s --id w", 2},
        {"--seed s --id w", 2},
        {"--generator plane --id w", 2},
        {"--generator plane --seed s", 2},
        {"--generator plane --seed s --id w --world-size 1,2", 2},
        {"--generator plane --seed s --id w --world-size 0,4,4", 2},
        {"--generator plane --seed s --id w --world-size 1,4,5000", 2},
        {"--generator plane --seed s --id ../w", 2},
        {"--generator plane --seed s --id w --dirt-height deep", 2},
        {config + (_folder / "missing.json").string(), 1},
        {config + (_folder / "broken.json").string(), 1},
        {config + (_folder / "wrong.json").string(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Testing::CommandResult result = Generate(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_EQ(LineCount(result.output), 1) << result.output;
    }
    // Calls RunTarrowind directly because Generate always passes _folder. The data folder is a
    // regular file here, so no folder can be made beneath it; the arguments are fine, hence status
    // 1.
    const Testing::CommandResult blocked =
        RunTarrowind("--data-dir " + (_folder / "blocked").string() +
                     " generate --generator plane --seed s --world-size 1,1,1 --id w");
    EXPECT_EQ(blocked.status, 1) << blocked.output;
    EXPECT_EQ(LineCount(blocked.output), 1) << blocked.output;
}

}  // namespace
