/*
 * Runs the texture generator as a separate process and checks the picture files it writes. One run
 * with the default content is made for the whole suite, and most tests read its output folder; the
 * others start further runs that write beside it. Expected results come from the same JSON files
 * the generator is given, so tiles, icons and control pictures are checked against the content
 * that names them. Pictures are judged mainly by counting clear and opaque pixels in a square.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/io/AtomicFile.h"
#include "platform/io/Png.h"
#include "platform/io/TempFolder.h"
#include "voxel/BlockRules.h"
#include "voxel/BlockType.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using VoxelEngine::BlockType;

// Side of a tile in pixels; an atlas of 8 by 8 tiles is therefore 128 pixels wide and high.
constexpr int Tile = 16;
const fs::path Content = TARROWIND_CONTENT_DIR;

// The exit status and the output of the texture generator with these arguments.
std::pair<int, std::string> RunGenerator(const std::string& arguments) {
    // Standard error is joined to standard output, because the pipe carries only the latter and
    // the tests need the error lines as well.
    const std::string command = std::string(TARROWIND_TEXGEN) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer;
    // Reads until the pipe ends before closing it, so the generator cannot stall on a full pipe.
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    // A process ended by a signal has no exit status and gives -1, which matches neither the 0 nor
    // the 1 the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Only the block list and the output folder vary between runs; the other inputs are the default
// content.
std::string Arguments(const fs::path& blockList, const fs::path& out) {
    return "--block-list " + blockList.string() + " --block-selection " +
           (Content / "worlds/default/BlockSelection.json").string() + " --world-icons " +
           (Content / "catalogue/WorldIcons.json").string() + " --control-images " +
           (Content / "controls/ControlImages.json").string() + " --out " + out.string();
}

// Parsing throws on missing, empty or malformed content, so a bad file ends the test there.
json ReadJson(const fs::path& path) {
    std::ifstream file(path);
    return json::parse(file);
}

// A file that cannot be read gives a default Image, so callers check the size before they touch
// pixels.
Platform::Image ReadImage(const fs::path& path) {
    const auto bytes = Platform::ReadFileBytes(path);
    return bytes ? Platform::ReadPng(*bytes) : Platform::Image{};
}

std::uint8_t AlphaAt(const Platform::Image& image, int x, int y) {
    // Pixels lie row by row with four bytes each, alpha last. For x = 3, y = 2 in an image 128
    // wide the index is (2 * 128 + 3) * 4 + 3 = 1039.
    return image.Pixels[(std::size_t(y) * image.Width + x) * 4 + 3];
}

struct Coverage {
    int drawn = 0;   // pixels that are not clear
    int opaque = 0;  // pixels of alpha 255
};

// The pixels of the square of `size` at (left, top).
Coverage CoverageOf(const Platform::Image& image, int left, int top, int size) {
    Coverage coverage;
    for (int y = top; y < top + size; ++y) {
        for (int x = left; x < left + size; ++x) {
            coverage.drawn += AlphaAt(image, x, y) != 0;
            coverage.opaque += AlphaAt(image, x, y) == 255;
        }
    }
    return coverage;
}

// Every tile the default block list names, with whether all the types using it may show gaps.
std::map<int, bool> NamedTiles() {
    std::map<int, bool> clear;
    const json list = ReadJson(Content / "worlds/default/BlockBaseList.json");
    for (const json& item : list["_list"]) {
        const BlockType type = *VoxelEngine::ParseBlockType(item["_type"].get<std::string>());
        const bool mayBeClear =
            VoxelEngine::BlockRules::IsCutout(type) || VoxelEngine::BlockRules::IsTranslucent(type);
        for (const auto& [field, uv] : item["_blockBase"].items()) {
            if (field.find("UV") == std::string::npos) {
                continue;
            }
            // Coordinates count in eighths of the atlas, with v rising from the bottom row while
            // tile numbers start at the top. For (0.625, 0.0) the column is 5 and the row is 0.875
            // * 8 = 7, giving tile 7 * 8 + 5 = 61. Rounding absorbs float error that a cast would
            // turn into the tile before.
            const int tile = int(std::lround(uv[0].get<float>() * 8)) +
                             8 * int(std::lround((0.875f - uv[1].get<float>()) * 8));
            // A tile already in the map keeps its entry, and the flag is then and-ed in. One solid
            // type using a tile is enough to require it opaque, whatever the order of the list.
            const auto [it, added] = clear.emplace(tile, mayBeClear);
            it->second = it->second && mayBeClear;
        }
    }
    return clear;
}

class TextureGeneratorTest : public testing::Test {
protected:
    // Runs once before the suite's first test. The folder has to exist before Out is called,
    // because Out dereferences it.
    static void SetUpTestSuite() {
        _folder = new Platform::TempFolder();
        const auto [status, output] =
            RunGenerator(Arguments(Content / "worlds/default/BlockBaseList.json", Out()));
        ASSERT_EQ(status, 0) << output;
    }
    static void TearDownTestSuite() { delete _folder; }
    static fs::path Out() { return *_folder / "first"; }

    static Platform::TempFolder* _folder;
};

Platform::TempFolder* TextureGeneratorTest::_folder = nullptr;

TEST_F(TextureGeneratorTest, EveryTileTheBlockListNamesIsDrawnOpaqueUnlessItsBlocksShowGaps) {
    const Platform::Image atlas = ReadImage(Out() / "BlockAtlas.png");
    ASSERT_EQ(atlas.Width, 8 * Tile);
    ASSERT_EQ(atlas.Height, 8 * Tile);
    const std::map<int, bool> tiles = NamedTiles();
    EXPECT_GE(tiles.size(), 34u);
    for (const auto& [tile, mayBeClear] : tiles) {
        SCOPED_TRACE(testing::Message() << "tile " << tile);
        // Tile 22, for example, is column 6 and row 2, so its square starts at pixel (96, 32).
        const Coverage coverage = CoverageOf(atlas, tile % 8 * Tile, tile / 8 * Tile, Tile);
        // More than 64 of the tile's 256 pixels must be drawn, even where gaps are allowed.
        EXPECT_GT(coverage.drawn, Tile * Tile / 4);
        if (!mayBeClear) {
            EXPECT_EQ(coverage.opaque, Tile * Tile);
        }
    }
    // Foliage (9) has gaps; water (22) is translucent all over; the free tiles stay clear.
    const Coverage foliage = CoverageOf(atlas, 1 * Tile, 1 * Tile, Tile);
    EXPECT_LT(foliage.drawn, Tile * Tile);
    const Coverage water = CoverageOf(atlas, 6 * Tile, 2 * Tile, Tile);
    EXPECT_EQ(water.drawn, Tile * Tile);
    EXPECT_EQ(water.opaque, 0);
    EXPECT_EQ(CoverageOf(atlas, 7 * Tile, 7 * Tile, Tile).drawn, 0);
}

TEST_F(TextureGeneratorTest, DrawsTheDebrisFramesAndAnIconPerSelectionItemAndWorld) {
    const Platform::Image debris = ReadImage(Out() / "BlockDebris.png");
    ASSERT_EQ(debris.Width, 8 * Tile);
    ASSERT_EQ(debris.Height, 4 * Tile);
    for (int frame = 0; frame < 32; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const Coverage coverage = CoverageOf(debris, frame % 8 * Tile, frame / 8 * Tile, Tile);
        // A debris frame must be partly drawn and partly clear: neither empty nor a full square.
        EXPECT_GT(coverage.drawn, 0);
        EXPECT_LT(coverage.drawn, Tile * Tile);
    }
    std::set<std::string> icons;
    const json selection = ReadJson(Content / "worlds/default/BlockSelection.json");
    for (const json& item : selection["_listOfItems"]) {
        icons.insert(item["_icon"].get<std::string>());
    }
    const json worlds = ReadJson(Content / "catalogue/WorldIcons.json");
    for (const json& world : worlds["icons"]) {
        icons.insert(world["name"].get<std::string>());
    }
    // The set merges equal names, so the sizes agree only if no icon name occurs twice, within a
    // list or across the two. A shared name would make two icons claim one file.
    EXPECT_EQ(icons.size(), selection["_listOfItems"].size() + worlds["icons"].size());
    for (const std::string& icon : icons) {
        SCOPED_TRACE(icon);
        const Platform::Image image = ReadImage(Out() / (icon + ".png"));
        ASSERT_GT(image.Width, 0);
        EXPECT_EQ(image.Width, image.Height);
        EXPECT_GT(CoverageOf(image, 0, 0, image.Width).drawn, image.Width * image.Width / 4);
    }
}

// The buttons take touches through an alpha test: clear outside their circle, drawn inside it.
TEST_F(TextureGeneratorTest, ControlPicturesAreWhiteRoundShapesOnClearGround) {
    const json controls = ReadJson(Content / "controls/ControlImages.json");
    ASSERT_FALSE(controls["images"].empty());
    for (const json& entry : controls["images"]) {
        const std::string name = entry["name"].get<std::string>();
        SCOPED_TRACE(name);
        const Platform::Image image = ReadImage(Out() / (name + ".png"));
        ASSERT_GT(image.Width, 0);
        ASSERT_EQ(image.Width, image.Height);
        const float radius = image.Width * 0.5f;
        int outside = 0;
        int coloured = 0;
        for (int y = 0; y < image.Height; ++y) {
            for (int x = 0; x < image.Width; ++x) {
                // Distances are taken from pixel centres, hence the half. In a picture 128 wide
                // the radius is 64, and the corner pixel lies 63.5 away on both axes, which puts
                // it outside the circle.
                const float dx = x + 0.5f - radius;
                const float dy = y + 0.5f - radius;
                if (dx * dx + dy * dy > radius * radius) {
                    outside += AlphaAt(image, x, y) != 0;
                }
                const std::uint8_t* pixel = &image.Pixels[(std::size_t(y) * image.Width + x) * 4];
                // Clear pixels count here as well: their colour must be white even though their
                // alpha hides it.
                coloured += pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255;
            }
        }
        EXPECT_EQ(outside, 0) << "pixels drawn outside the circle";
        EXPECT_EQ(coloured, 0) << "the image's colour tints it: the picture is white";
        // The long-press ring's parts take no touches.
        if (entry["shape"].get<std::string>().starts_with("ring")) {
            continue;
        }
        // Samples the middle column at the centre and close to the rim. With a height of 128 the
        // second row is 6, whose centre is 57.5 from the middle and so still inside the radius of
        // 64.
        for (const int y : {image.Height / 2, image.Height / 20}) {
            EXPECT_GE(AlphaAt(image, image.Width / 2, y), 26) << "touches taken at row " << y;
        }
    }
}

TEST_F(TextureGeneratorTest, SecondRunWritesTheSameBytes) {
    const auto [status, output] =
        RunGenerator(Arguments(Content / "worlds/default/BlockBaseList.json", *_folder / "second"));
    ASSERT_EQ(status, 0) << output;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(Out())) {
        SCOPED_TRACE(entry.path().filename().string());
        // Compares by file name from the first folder to the second; the count after the loop then
        // catches files that only the second run wrote.
        EXPECT_EQ(Platform::ReadFileBytes(*_folder / "second" / entry.path().filename()),
                  Platform::ReadFileBytes(entry.path()));
        ++files;
    }
    EXPECT_EQ(files, std::distance(fs::directory_iterator(*_folder / "second"), {}));
}

TEST_F(TextureGeneratorTest, BlockListNamingAFreeTileFailsWithOneLine) {
    json list = ReadJson(Content / "worlds/default/BlockBaseList.json");
    // These coordinates lead to column 5 of row 7, the tile 61 that the message must name.
    list["_list"][0]["_blockBase"]["_textureTopUV"] = {0.625, 0.0};
    const fs::path broken = *_folder / "broken.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the generator reads it.
    std::ofstream(broken) << list.dump();

    const auto [status, output] = RunGenerator(Arguments(broken, *_folder / "broken"));
    EXPECT_EQ(status, 1);
    // Exactly one line break in the joined output means one line of error and nothing besides.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("Dirt._textureTopUV names tile 61"), std::string::npos) << output;
}

}  // namespace
