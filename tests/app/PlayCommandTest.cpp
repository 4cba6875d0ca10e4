#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "WindowedGame.h"
#include "platform/input/XvfbDisplay.h"
#include "platform/io/TempFolder.h"
#include "support/RunTarrowind.h"

namespace Tarrowind {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int ScreenWidth = 1280;  // of the Xvfb display
constexpr int ScreenHeight = 720;
const fs::path SaveFile = fs::path("data") / "Games" / "VoxelGame" / "testfloor.dat";

TEST(PlayCommandTest, HeadlessRunsTheWorldSceneAndSavesTheWorldOnLeaving) {
    const Platform::TempFolder data;
    const auto result = Testing::RunTarrowind("--data-dir " + data.Path().string() +
                                              " play --headless --frames 6000 --world testfloor");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("[Voxel] World created in: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("[Voxel] World Saved!"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::exists(data / SaveFile));
}

TEST(PlayCommandTest, HeadlessFramesCountFromTheLoadedWorldSoThePromisedSaveHappens) {
    for (const int frames : {0, 1}) {
        SCOPED_TRACE(frames);
        const Platform::TempFolder data;
        const auto result = Testing::RunTarrowind(
            fmt::format("--data-dir {} play --headless --frames {} --world testfloor",
                        data.Path().string(), frames));
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_NE(result.output.find("[Voxel] World Saved!"), std::string::npos) << result.output;
        EXPECT_TRUE(fs::exists(data / SaveFile));
    }
}

TEST(PlayCommandTest, BadArgumentsEndWithOneLine) {
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"play --headless", 2, "--headless needs --frames N or --replay FILE"},
        {"play --size 10", 2, "expects WxH"},
        {"play --headless --frames 1 --world atlantis", 1, "no catalogue world atlantis"},
    };
    const Platform::TempFolder data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto result =
            Testing::RunTarrowind(c.arguments, "TARROWIND_DATA_DIR=" + data.Path().string());
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

struct Rgb {
    int r, g, b;
    auto operator<=>(const Rgb&) const = default;
};

// The pixels of the display's screen, row by row from the top.
std::vector<Rgb> Screenshot(const std::string& name, int width, int height) {
    std::vector<Rgb> pixels;
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        return pixels;
    }
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), 0, 0, width, height, AllPlanes, ZPixmap);
    for (int y = 0; image != nullptr && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.push_back({static_cast<int>((pixel >> 16) & 0xff),
                              static_cast<int>((pixel >> 8) & 0xff),
                              static_cast<int>(pixel & 0xff)});
        }
    }
    if (image != nullptr) {
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

TEST(PlayWindowTest, ShowsTheLoadedWorldInAWindowAndSavesItWhenClosed) {
    const Platform::Testing::XvfbDisplay display;
    if (!display.Installed()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    ASSERT_TRUE(display.Running()) << display.Error();
    const Platform::TempFolder data;
    Testing::WindowedGame game(display.Name(), data.Path(),
                               {"play", "--world", "testfloor", "--size", "320x240"});
    ASSERT_TRUE(game.WaitForLog("[Voxel] World created in: ", 120s)) << game.Output();
    std::this_thread::sleep_for(1500ms);  // the loading screen fades out in half a second

    // The window lies somewhere on the otherwise black screen of the bare X server.
    const std::vector<Rgb> pixels = Screenshot(display.Name(), ScreenWidth, ScreenHeight);
    ASSERT_EQ(pixels.size(), std::size_t{ScreenWidth} * ScreenHeight);
    int top = ScreenHeight;
    int bottom = -1;
    std::set<Rgb> colours;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const Rgb& pixel = pixels[y * ScreenWidth + x];
            if (pixel != Rgb{0, 0, 0}) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                colours.insert(pixel);
            }
        }
    }
    EXPECT_EQ(bottom - top + 1, 240) << "the window's height";
    EXPECT_GT(colours.size(), 20u) << "the window shows hardly anything";
    // Sky at the top of the window, terrain at the bottom.
    const auto rowColour = [&](int y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (pixels[y * ScreenWidth + x] != Rgb{0, 0, 0}) {
                return pixels[y * ScreenWidth + x];
            }
        }
        return Rgb{0, 0, 0};
    };
    const Rgb sky = rowColour(top);
    const Rgb ground = rowColour(bottom);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(ground.g, ground.b) << "grass below";

    EXPECT_EQ(game.Terminate(), 0) << game.Output();
    EXPECT_NE(game.Output().find("[Voxel] World Saved!"), std::string::npos) << game.Output();
    EXPECT_TRUE(fs::exists(data / SaveFile));
}

}  // namespace
}  // namespace Tarrowind
