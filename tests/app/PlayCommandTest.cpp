/*
 * Runs `tarrowind play` as a separate process and judges it from outside, by its exit status, its
 * printed lines and the files it leaves in a temporary data folder. Headless runs cover saving, a
 * failed save, the lock on an open world and the frame count; the runs after them must fail early,
 * before a window or the sound opens. The last test starts the game on an Xvfb server, copies the
 * server's whole screen and looks for the window in the pixels. No state passes from one test to
 * the next, since each makes its own folder.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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

// Screenshot is asked for exactly this rectangle. It must fit the server's screen: XGetImage
// answers a rectangle reaching outside the root window with a BadMatch error, and Xlib's default
// handler for that ends the test process.
constexpr int ScreenWidth = 1280;  // of the Xvfb display
constexpr int ScreenHeight = 720;
// Relative to the data folder. The file name goes with `--world testfloor`, so a test that checks
// this path has to play that world.
const fs::path SaveFile = fs::path("data") / "Games" / "VoxelGame" / "testfloor.dat";

TEST(PlayCommandTest, HeadlessRunsTheWorldSceneAndSavesTheWorldOnLeaving) {
    const Platform::TempFolder data;
    const auto result = Testing::RunTarrowind("--data-dir " + data.Path().string() +
                                              " play --headless --frames 60 --world testfloor");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("[Voxel] World created in: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("[Voxel] World Saved!"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::exists(data / SaveFile));
}

TEST(PlayCommandTest, HeadlessExitsWithOneWhenItsLastSaveFailed) {
    const Platform::TempFolder data;
    // A folder now sits at the save file's own path, so no file can be written there. The run
    // still plays its frames, and the failure has to show in the status and the messages.
    fs::create_directories(data / SaveFile);
    const auto result = Testing::RunTarrowind("--data-dir " + data.Path().string() +
                                              " play --headless --frames 60 --world testfloor");
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("[Voxel] World save failed: "), std::string::npos)
        << result.output;
    EXPECT_NE(
        result.output.find("tarrowind play: the last save failed: " + (data / SaveFile).string()),
        std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("[Voxel] World Saved!"), std::string::npos) << result.output;
}

// play and edit take the same lock on the world; the kernel drops it with its holder.
TEST(PlayCommandTest, AWorldOpenInAnotherProcessIsRefusedUntilThatOneDies) {
    const Platform::TempFolder data;
    const std::string dataDir = "--data-dir " + data.Path().string() + " ";
    const std::string play = dataDir + "play --headless --frames 60 --world testfloor";
    const std::string edit = dataDir + "edit " + (data / SaveFile).string() + " set 1 1 1 Glass";
    // Makes the save that the edit command needs later, so the test stops here if it fails.
    ASSERT_EQ(Testing::RunTarrowind(play).status, 0);
    // Needs no display, being headless. The huge frame count keeps the process alive, and the
    // world locked, until it is killed.
    Testing::WindowedGame holder(
        "", data.Path(), {"play", "--headless", "--frames", "100000000", "--world", "testfloor"});
    // The line proves that the holder has the world open. Without this wait the commands below
    // could start first and take the lock themselves.
    ASSERT_TRUE(holder.WaitForLog("[Voxel] World created in: ", 120s)) << holder.Output();

    for (const std::string& arguments : {play, edit}) {
        SCOPED_TRACE(arguments);
        const auto refused = Testing::RunTarrowind(arguments);
        EXPECT_EQ(refused.status, 1) << refused.output;
        EXPECT_NE(refused.output.find("the world testfloor is open in another tarrowind process"),
                  std::string::npos)
            << refused.output;
        // No line of the voxel log at all: the refusal comes before the world is touched.
        EXPECT_EQ(refused.output.find("[Voxel]"), std::string::npos) << refused.output;
    }

    ::kill(holder.Pid(), SIGKILL);
    // kill only sends the signal, so the edit must wait until the process is gone. The status is
    // ignored, as a killed process does not choose one.
    holder.WaitForExit(30s);
    const auto edited = Testing::RunTarrowind(edit);
    EXPECT_EQ(edited.status, 0) << edited.output;
    EXPECT_NE(edited.output.find("holds Glass"), std::string::npos) << edited.output;
    EXPECT_EQ(Testing::RunTarrowind(play).status, 0);
}

TEST(PlayCommandTest, HeadlessFramesCountFromTheLoadedWorldSoThePromisedSaveHappens) {
    // The smallest counts are the telling ones: if frames spent loading were counted, these runs
    // would be over before there was a world to save.
    for (const int frames : {0, 1}) {
        SCOPED_TRACE(frames);
        // A fresh folder for each count, or the save left by the run with 0 frames would satisfy
        // the check for 1.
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
    // The statuses differ by kind: 2 for a command line that cannot be used as written, 1 for a
    // well-formed one naming a world the catalogue lacks.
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

// The display (none when empty), sound through OpenAL's wave writer into DATA/sound.wav, stored
// settings, and a time limit for a game that keeps running (timeout's status 124).
std::string WithoutAScreen(const std::string& display, const fs::path& data) {
    // The tests read the existence of sound.wav as the sign that the sound device was opened, so
    // the wave writer must point into the test's own folder.
    const fs::path config = data / "alsoft.conf";
    std::ofstream(config) << "[wave]\nfile = " << (data / "sound.wav").string() << "\n";
    fs::create_directories(data / "config");
    std::ofstream(data / "config" / "settings.json") << "{}";
    // libdbus, which SDL's video starts on X11, keeps a buffer it never frees.
    const fs::path suppressions = data / "lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    // The result is a prefix for the command. The -u options drop display settings inherited from
    // the desktop running the tests, and `timeout 120` stands last because env runs the first word
    // that is not an assignment. print_suppressions=0 keeps LeakSanitizer's summary out of the
    // output, whose lines are counted.
    return "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
           (display.empty() ? "-u DISPLAY" : "DISPLAY=" + display) +
           " ALSOFT_DRIVERS=wave ALSOFT_CONF=" + config.string() +
           " LSAN_OPTIONS=print_suppressions=0:suppressions=" + suppressions.string() +
           " TARROWIND_DATA_DIR=" + data.string() + " timeout 120";
}

// An X display number that no server holds.
std::string UnusedDisplay() {
    // A number counts as taken if either its lock file or its socket exists. With a lock for 99
    // and a socket for 100, the result is ":101".
    int number = 99;
    while (fs::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
           fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        ++number;
    }
    return ":" + std::to_string(number);
}

TEST(PlayCommandTest, WithoutADisplayPlayFailsAtOnceInOneLine) {
    // Two ways to have no display: DISPLAY unset, and DISPLAY naming a server that is not there.
    for (const std::string& display : {std::string(), UnusedDisplay()}) {
        SCOPED_TRACE("DISPLAY=" + display);
        const Platform::TempFolder data;
        const auto result =
            Testing::RunTarrowind("play --world testfloor", WithoutAScreen(display, data.Path()));
        // A game that kept running would give 124 from timeout instead.
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_EQ(Testing::LineCount(result.output), 1) << result.output;
        EXPECT_NE(result.output.find("tarrowind play: no display"), std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("--headless"), std::string::npos) << result.output;
        EXPECT_FALSE(fs::exists(data / "sound.wav")) << "the sound opened";
    }
}

TEST(PlayCommandTest, AnUnknownWorldFailsBeforeAWindowOrTheSoundOpens) {
    const Platform::TempFolder data;
    const auto result =
        Testing::RunTarrowind("play --world nosuch", WithoutAScreen("", data.Path()));
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("no catalogue world nosuch"), std::string::npos) << result.output;
    // There is no display here either, so the absence of this message shows that the world's name
    // is checked first.
    EXPECT_EQ(result.output.find("no display"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(data / "sound.wav")) << "the sound opened";
}

struct Rgb {
    int r, g, b;
    // Compares r, then g, then b. std::set needs the ordering, and the defaulted operator also
    // brings the == behind the != used below.
    auto operator<=>(const Rgb&) const = default;
};

// The pixels of the display's screen, row by row from the top.
std::vector<Rgb> Screenshot(const std::string& name, int width, int height) {
    // Stays empty when the display cannot be opened or the capture fails; the caller has to check
    // the size before indexing.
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
            // Assumes a screen with 8 bits a channel and red highest: 0x4080c0 becomes 64, 128,
            // 192.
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
    // Xvfb's swaps do not wait: the frame loop does.
    EXPECT_NE(game.Output().find("[Window] frames paced to "), std::string::npos) << game.Output();
    std::this_thread::sleep_for(1500ms);  // the loading screen fades out in half a second

    // The window lies somewhere on the otherwise black screen of the bare X server.
    const std::vector<Rgb> pixels = Screenshot(display.Name(), ScreenWidth, ScreenHeight);
    // The loops below index the whole screen, so a failed capture must end the test here.
    ASSERT_EQ(pixels.size(), std::size_t{ScreenWidth} * ScreenHeight);
    // Both start outside the screen on the opposite side, so the first pixel that is not black
    // sets them both. A window on rows 240 to 479 gives 479 - 240 + 1 = 240.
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
        // The row's leftmost pixel that is not black, which skips the bare screen beside the
        // window.
        for (int x = 0; x < ScreenWidth; ++x) {
            if (pixels[y * ScreenWidth + x] != Rgb{0, 0, 0}) {
                return pixels[y * ScreenWidth + x];
            }
        }
        return Rgb{0, 0, 0};
    };
    const Rgb sky = rowColour(top);
    const Rgb ground = rowColour(bottom);
    // Channels are compared with each other rather than with fixed colours, which leaves room for
    // shading.
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(ground.g, ground.b) << "grass below";

    // The log is read after the game has ended, so that it includes the lines printed on leaving.
    EXPECT_EQ(game.Terminate(), 0) << game.Output();
    EXPECT_NE(game.Output().find("[Voxel] World Saved!"), std::string::npos) << game.Output();
    EXPECT_TRUE(fs::exists(data / SaveFile));
}

}  // namespace
}  // namespace Tarrowind
