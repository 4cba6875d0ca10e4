/*
 * Draws a generated world to PNG files with the render command and checks the pictures and error
 * messages. The suite generates one flat world in a folder of its own before the first test, and
 * the tests share it until the suite is torn down. Render runs the command with settings for
 * drawing without a display, and RenderLevelView adds a fixed camera and decodes the picture. The
 * tests then compare single pixels or count rows of a colour, with tolerances instead of exact
 * images.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/Png.h"
#include "support/RunTarrowind.h"

namespace {

namespace fs = std::filesystem;
using Testing::LineCount;
using Testing::RunTarrowind;

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const Platform::Image& image, int x, int y) {
    // Four bytes a pixel, row by row from the top, with the fourth left out of the result. In a
    // picture 160 wide, (80, 115) starts at byte (115 * 160 + 80) * 4 = 73920.
    const std::uint8_t* p = &image.Pixels[(std::size_t(y) * image.Width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Each channel must be within the tolerance by itself; a close match in one does not make up for
// another.
bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The rows of a column, from the middle of the picture down, that show this colour.
int RowsBelowHorizonNear(const Platform::Image& image, Rgb colour) {
    // Looks at the middle column alone. With 160x120 that is x = 80 and rows 60 to 119, and each
    // match adds 1.
    int rows = 0;
    for (int y = image.Height / 2; y < image.Height; ++y) {
        rows += Near(PixelAt(image, image.Width / 2, y), colour, 4);
    }
    return rows;
}

// A grass plain of 32 x 16 x 32 blocks, its surface at y = 4, drawn with the first catalogue
// world's look ("testfloor": bluish sky, fog colour 0.62, 0.7, 0.8).
class RenderCommandTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // CTest runs each test in its own process, in parallel: one folder per process.
        _folder =
            fs::temp_directory_path() / ("tarrowind-render-test-" + std::to_string(::getpid()));
        // Process numbers are reused, so a folder of the same name may remain from an earlier run
        // that did not reach the teardown.
        fs::remove_all(_folder);
        // The world size is given in chunks of 8 blocks: 4,2,4 makes 32 x 16 x 32. The id becomes
        // the file name that World() returns.
        const auto result = RunTarrowind(
            "--data-dir " + _folder.string() +
            " generate --generator plane --seed abc --world-size 4,2,4 --dirt-height 4 --id plain");
        ASSERT_EQ(result.status, 0) << result.output;
    }
    static void TearDownTestSuite() { fs::remove_all(_folder); }

    static fs::path World() { return _folder / "data" / "Games" / "VoxelGame" / "plain.dat"; }

    Testing::CommandResult Render(const std::string& arguments) {
        // The surfaceless platform lets Mesa create a context without a display server. The shader
        // cache lies outside the suite's folder, so it outlives the teardown and is shared by the
        // test processes.
        const std::string environment =
            "MESA_GL_VERSION_OVERRIDE=3.3 EGL_PLATFORM=surfaceless "
            "MESA_SHADER_CACHE_DIR=" +
            (fs::temp_directory_path() / "tarrowind-test-shaders").string();
        return RunTarrowind("--data-dir " + _folder.string() + " render " + arguments, environment);
    }

    // Standing 3.5 blocks over the plain near its south edge, looking north.
    Platform::Image RenderLevelView(const std::string& extra) {
        // Each call overwrites this picture, so it is decoded before returning.
        const fs::path out = _folder / "view.png";
        const auto result = Render(World().string() + " --out " + out.string() +
                                   " --size 160x120 --camera 16,8,2 --look 0,0 " + extra);
        EXPECT_EQ(result.status, 0) << result.output;
        std::ifstream file(out, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                              std::istreambuf_iterator<char>()};
        return Platform::ReadPng(bytes);
    }

    // Static because the suite's setup and teardown run without a fixture object, and inline so
    // that it can be defined inside the class.
    static inline fs::path _folder;
};

TEST_F(RenderCommandTest, DrawsTheSkyAboveTheTerrainAndPrintsItsTimes) {
    const fs::path out = _folder / "default.png";
    // Uses the default camera, so just the printed line is checked here; the pixels are judged
    // from the fixed view below.
    const auto result = Render(World().string() + " --out " + out.string() + " --size 160x120");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(LineCount(result.output), 1) << result.output;
    EXPECT_NE(result.output.find("meshing"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("drawing"), std::string::npos) << result.output;

    const Platform::Image level = RenderLevelView("");
    ASSERT_EQ(level.Width, 160);
    ASSERT_EQ(level.Height, 120);
    // Samples near the left edge, the middle and the right edge, on row 2 for the sky and row 115
    // for the grass.
    for (int x : {5, 80, 155}) {
        SCOPED_TRACE(x);
        const Rgb sky = PixelAt(level, x, 2);
        EXPECT_GT(sky.b, sky.g);
        EXPECT_GT(sky.g, sky.r);
        const Rgb grass = PixelAt(level, x, 115);
        EXPECT_GT(grass.g, grass.r + 30);
        EXPECT_GT(grass.g, grass.b + 30);
    }
}

TEST_F(RenderCommandTest, TerrainNearTheFarPlaneTakesTheFogColour) {
    // The fog colour 0.62, 0.7, 0.8 times 255, rounded. With the tolerance of 4, red may be 154 to
    // 162.
    const Rgb fog{158, 179, 204};
    // The camera stands at z = 2 and the plain ends at z = 32, about 30 blocks ahead. A far plane
    // at 20 therefore cuts through the terrain, while one at 1000 leaves all of it too near for
    // full fog.
    EXPECT_GT(RowsBelowHorizonNear(RenderLevelView("--far 20"), fog), 0);
    EXPECT_EQ(RowsBelowHorizonNear(RenderLevelView("--far 1000"), fog), 0);
}

TEST_F(RenderCommandTest, ErrorsEndWithOneLine) {
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const std::string out = " --out " + (_folder / "x.png").string();
    // Status 1 is for a world or catalogue name that cannot be found, 2 for options that are
    // malformed or absent. The last case leaves out the output path on purpose.
    const Case cases[] = {
        {(_folder / "missing.dat").string() + out, 1, "cannot load"},
        {World().string() + out + " --bundle-world nowhere", 1, "no catalogue world nowhere"},
        {World().string() + out + " --size 0x10", 2, "--size"},
        {World().string() + out + " --camera 1,2", 2, "--camera"},
        {World().string() + out + " --look up", 2, "--look"},
        {World().string(), 2, "--out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto result = Render(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_EQ(LineCount(result.output), 1) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

}  // namespace
