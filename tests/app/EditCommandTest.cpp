/*
 * Runs the edit command on a small world file and reads the file back to see what it did. The
 * fixture writes a fresh world for each test; Edit runs the program on it, and Saved, Types and
 * WaterCells load the result from disk, so what is checked is the saved state. The tests go from
 * plain block writes and relighting to placement rules and flowing liquids, and end with refusals
 * and unreadable files, which must give one line and leave the disk as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/io/TempFolder.h"
#include "support/RunTarrowind.h"
#include "voxel/BlockType.h"
#include "voxel/Vector3i.h"
#include "voxel/World.h"
#include "voxel/WorldSaveFileController.h"

namespace {

using Testing::LineCount;
using Testing::RunTarrowind;

namespace fs = std::filesystem;
using VoxelEngine::BlockType;
using VoxelEngine::Vector3i;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Gives 0 when the file cannot be examined.
ino_t Inode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The sizes have to be multiples of 8, as Saved passes them to World divided by 8: 24 x 16 x 24
// becomes 3 x 2 x 3.
constexpr int SizeX = 24, SizeY = 16, SizeZ = 24;
constexpr int FloorY = 4;
constexpr int WaterY = FloorY + 1;

// A world file of 24 x 16 x 24 blocks: Air over a Stone floor (y 0..4) with Lava at (20, 4, 20),
// and a stone wall at (3, 5, 3) between standing water at (2, 5, 3) and open ground.
class EditCommandTest : public testing::Test {
protected:
    EditCommandTest() {
        std::vector<std::uint8_t> bytes(2 * SizeX * SizeY * SizeZ);
        for (int x = 0; x < SizeX; ++x) {
            for (int y = 0; y < SizeY; ++y) {
                for (int z = 0; z < SizeZ; ++z) {
                    SetBlock(bytes, {x, y, z}, y <= FloorY ? BlockType::Stone : BlockType::Air);
                }
            }
        }
        // Comes after the fill, which would otherwise overwrite the lava with floor stone.
        SetBlock(bytes, {20, FloorY, 20}, BlockType::Lava);
        // Four stones, one on each side of (2, 5, 3), keep the water standing until a test removes
        // one. Its floor is the stone at y 4.
        for (const Vector3i& wall :
             {Vector3i{1, 5, 3}, Vector3i{2, 5, 2}, Vector3i{2, 5, 4}, Vector3i{3, 5, 3}}) {
            SetBlock(bytes, wall, BlockType::Stone);
        }
        SetBlock(bytes, {2, 5, 3}, BlockType::Water);
        // No flush to storage is needed: another process sees the written bytes as soon as the
        // file is closed.
        VoxelEngine::WorldSaveFileController::WriteWorldFile(file, {SizeX, SizeY, SizeZ}, bytes,
                                                             false);
    }
    static void SetBlock(std::vector<std::uint8_t>& bytes, const Vector3i& p, BlockType type) {
        // Two bytes per block, type then light, with x running fastest, then y, then z. For (20,
        // 4, 20): 4 + 16 * 20 = 324, 324 * 24 + 20 = 7796, so the type is byte 15592 and the light
        // byte 15593. There is no range check.
        const std::size_t i = p.x + SizeX * (p.y + SizeY * p.z);
        bytes[2 * i] = static_cast<std::uint8_t>(type);
        bytes[2 * i + 1] = 51;
    }

    Testing::CommandResult Edit(const std::string& arguments) const {
        return RunTarrowind("edit " + file.string() + " " + arguments);
    }

    // Loads the file anew on each call, so a world obtained before an edit does not show that
    // edit.
    std::unique_ptr<VoxelEngine::World> Saved() const {
        auto world =
            std::make_unique<VoxelEngine::World>("check", "", SizeX / 8, SizeY / 8, SizeZ / 8);
        world->Load(folder, file.filename().string());
        return world;
    }
    // Loads the world once for the whole list and returns the types in the order of the cells.
    // Asking with TypeAt cell by cell would load the file each time.
    std::vector<BlockType> Types(const std::vector<Vector3i>& cells) const {
        const std::unique_ptr<VoxelEngine::World> world = Saved();
        std::vector<BlockType> types;
        for (const Vector3i& cell : cells) {
            types.push_back((*world)(cell).Type());
        }
        return types;
    }
    BlockType TypeAt(const Vector3i& cell) const { return Types({cell}).front(); }

    // Collects all 9216 positions first, so that a single call of Types, and one load, covers
    // them.
    std::vector<Vector3i> WaterCells() const {
        std::vector<Vector3i> all;
        for (int x = 0; x < SizeX; ++x) {
            for (int y = 0; y < SizeY; ++y) {
                for (int z = 0; z < SizeZ; ++z) {
                    all.push_back({x, y, z});
                }
            }
        }
        const std::vector<BlockType> types = Types(all);
        std::vector<Vector3i> water;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (types[i] == BlockType::Water) {
                water.push_back(all[i]);
            }
        }
        return water;
    }

    // The order of these members matters: each path is built from the member above it, and members
    // are initialised in the order they are declared.
    const Platform::TempFolder temp;
    const fs::path folder = temp.Path();
    const fs::path file = folder / "world.dat";
};

TEST_F(EditCommandTest, SetWritesAnyTypeByNameInAnyCaseAndReplacesTheFile) {
    const ino_t before = Inode(file);
    const Testing::CommandResult result = Edit("set 10 5 10 gRaSs");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(LineCount(result.output), 1) << result.output;
    EXPECT_EQ(TypeAt({10, 5, 10}), BlockType::Grass);
    // While the temporary file is written the old one still exists, so the two cannot share an
    // inode number. Writing in place would have kept the old number.
    EXPECT_NE(Inode(file), before) << "written to a temporary file and renamed over the old one";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left";
    // A header of 12 bytes and 2 for each of the 9216 blocks: 18444 bytes.
    EXPECT_EQ(fs::file_size(file), 12u + 2u * SizeX * SizeY * SizeZ);

    // Lava is refused by destroy, as the table of refusals below shows, but set may replace it.
    // Stone at y 3 is then the column's top, so the open cell at y 4 becomes Height.
    ASSERT_EQ(Edit("set 20 4 20 Air").status, 0) << "set ignores the placement rules";
    EXPECT_EQ(TypeAt({20, 4, 20}), BlockType::Height) << "the relight marks the column's top";
}

TEST_F(EditCommandTest, AnEditRelightsTheColumnsAroundIt) {
    ASSERT_EQ(Edit("set 10 5 10 Stone").status, 0);
    const std::unique_ptr<VoxelEngine::World> world = Saved();
    // The new stone raises the column's top to y 5, so the Height mark belongs at y 6. The open
    // cells above it go from the fixture's light of 51 to 255, while column (0, 0), ten blocks
    // away in x and z, keeps its 51.
    EXPECT_EQ((*world)(10, 6, 10).Type(), BlockType::Height);
    EXPECT_EQ((*world)(10, 6, 10).Light(), 255);
    EXPECT_EQ((*world)(10, 12, 10).Light(), 255);
    EXPECT_EQ((*world)(0, 12, 0).Light(), 51) << "beyond the spread of 5";
}

TEST_F(EditCommandTest, PlaceFollowsThePlacementRulesAndTheLiquids) {
    struct Case {
        const char* arguments;
        std::vector<Vector3i> cells;
        std::vector<BlockType> types;
    };
    // The cases share one file and each edit stays in it, so a new case needs cells clear of the
    // earlier ones. In the last, water placed over the lava at (20, 4, 20) turns the lava to
    // HardStone and is gone itself.
    const Case cases[] = {
        {"place 10 5 10 Brick", {{10, 5, 10}}, {BlockType::Brick}},
        // Without frames the water has not moved yet; the relight marks the open cells over the
        // ground.
        {"place 12 5 12 water", {{12, 5, 12}, {11, 5, 12}}, {BlockType::Water, BlockType::Height}},
        {"place 20 5 20 Water",
         {{20, 5, 20}, {20, 4, 20}},
         {BlockType::Height, BlockType::HardStone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Testing::CommandResult result = Edit(c.arguments);
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(Types(c.cells), c.types);
    }
}

TEST_F(EditCommandTest, PlacedWaterSpreadsWhileTheFrameLoopRuns) {
    const Testing::CommandResult result = Edit("place 12 5 12 Water --simulate 30");
    ASSERT_EQ(result.status, 0) << result.output;
    // The standing water belongs in the list as well, since its walls are whole. The diamond takes
    // in cells at most 3 steps away along x and z: 1 + 4 + 8 + 12 = 25, which makes 26 with it.
    std::vector<Vector3i> expected = {{2, 5, 3}};
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dz = -3; dz <= 3; ++dz) {
            if (std::abs(dx) + std::abs(dz) <= 3) {
                expected.push_back({12 + dx, WaterY, 12 + dz});
            }
        }
    }
    std::vector<Vector3i> water = WaterCells();
    const auto order = [](const Vector3i& a, const Vector3i& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    };
    // Both lists are sorted alike, so comparing them checks which cells hold water and not the
    // order they were gathered in.
    std::sort(water.begin(), water.end(), order);
    std::sort(expected.begin(), expected.end(), order);
    EXPECT_EQ(water, expected) << "a diamond of 25 cells beside the standing water";
}

TEST_F(EditCommandTest, DestroyingTheWallLetsTheStandingWaterIn) {
    const Testing::CommandResult result = Edit("destroy 3 5 3 --simulate 1");
    ASSERT_EQ(result.status, 0) << result.output;
    // Water enters the gap and also stays where it stood: it spreads, it does not move over.
    EXPECT_EQ(Types({{3, 5, 3}, {2, 5, 3}}),
              (std::vector<BlockType>{BlockType::Water, BlockType::Water}));

    // With the floor block gone, stone at y 3 is the top of the column, so the emptied cell itself
    // gets the Height mark.
    ASSERT_EQ(Edit("destroy 10 4 10").status, 0);
    EXPECT_EQ(TypeAt({10, 4, 10}), BlockType::Height);
}

TEST_F(EditCommandTest, RefusalsAndBadArgumentsTakeOneLineAndLeaveTheFileAlone) {
    struct Case {
        std::string arguments;
        int status;
        const char* fragment;
    };
    // Status 1 is an edit the world refuses, status 2 arguments that cannot be read. "-1" as a
    // coordinate has to count as a number outside the world, not as an unknown flag. Cell (12, 5,
    // 12) is Air, which destroy refuses with 1, so the 2 for "soon" shows that the option is read
    // first.
    const Case cases[] = {
        {"destroy 20 4 20", 1, "indestructible"},
        {"destroy 10 10 10", 1, "Air"},
        {"place 10 4 10 Brick", 1, "Stone"},
        {"place 10 15 10 Brick", 1, "top layer"},
        {"set 24 5 5 Stone", 1, "outside"},
        {"set -1 5 5 Stone", 1, "outside"},
        {"set 1 2 3 Marble", 2, "Marble"},
        {"set 1 2 Stone", 2, "Stone"},
        {"set 1 2.5 3 Stone", 2, "2.5"},
        {"place 12 5 12 Water --simulate -1", 2, "-1"},
        {"destroy 12 5 12 --simulate soon", 2, "soon"},
        {"mix 1 2 3", 2, "subcommand"},
        {"", 2, "subcommand"},
    };
    const std::vector<char> before = ReadBytes(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Testing::CommandResult result = Edit(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(LineCount(result.output), 1) << result.output;
        EXPECT_NE(result.output.find(c.fragment), std::string::npos) << result.output;
        // Compared after every case with the one snapshot taken before the loop, so the trace
        // names the case that changed the file.
        EXPECT_EQ(ReadBytes(file), before);
    }
}

TEST_F(EditCommandTest, UnreadableWorldFilesFailWithOneLine) {
    // Five bytes, fewer than the 12 of the header. The stream is a temporary, closed at the end of
    // the statement, so the text is in the file before the program runs.
    std::ofstream(folder / "short.dat") << "12345";
    fs::create_directories(folder / "folder.dat");
    const fs::path files[] = {folder / "missing.dat", folder / "short.dat", folder / "folder.dat"};
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        const Testing::CommandResult result =
            RunTarrowind("edit " + path.string() + " set 1 1 1 Stone");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(LineCount(result.output), 1) << result.output;
        EXPECT_NE(result.output.find(path.string()), std::string::npos) << result.output;
    }
    // A failed edit must not create the file it could not find.
    EXPECT_FALSE(fs::exists(folder / "missing.dat"));
}

}  // namespace
