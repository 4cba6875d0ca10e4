#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PlayCommandTest, HeadlessRunsTheWorldSceneAndSavesTheWorldOnLeaving) {
    const Platform::TempFolder data;
    const auto result = Testing::RunTarrowind("--data-dir " + data.Path().string() +
                                              " play --headless --frames 6000 --world testfloor");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("[Voxel] World created in: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("[Voxel] World Saved!"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::exists(data / SaveFile));
}

TEST(PlayCommandTest, BadArgumentsEndWithOneLine) {
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"play --headless", 2, "--headless needs --frames N"},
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

// `tarrowind play` in a window of its own on an Xvfb display, its output in a file.
class WindowedGame {
public:
    WindowedGame(const std::string& display, const fs::path& data) : _log(data / "play.log") {
        fs::create_directories(data);
        std::vector<std::string> args = {
            TARROWIND_EXECUTABLE, "--data-dir", data.string(), "play", "--world",
            "testfloor",          "--size",     "320x240"};
        std::vector<std::string> environment = {"DISPLAY=" + display, "ALSOFT_DRIVERS=null",
                                                "LIBGL_ALWAYS_SOFTWARE=1",
                                                "MESA_SHADER_CACHE_DISABLE=true",
                                                // Its exit scan can fault on Mesa's threads.
                                                "ASAN_OPTIONS=detect_leaks=0"};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, _log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
        if (posix_spawn(&_pid, TARROWIND_EXECUTABLE, &actions, nullptr, argv.data(), envp.data()) !=
            0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~WindowedGame() {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }

    bool WaitForLog(const std::string& text, std::chrono::seconds timeout) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (Output().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    std::string Output() const { return ReadText(_log); }
    // Closes the window as the desktop does and waits: the exit status.
    int Close() {
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
    fs::path _log;
};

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
    WindowedGame game(display.Name(), data.Path());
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

    EXPECT_EQ(game.Close(), 0) << game.Output();
    EXPECT_NE(game.Output().find("[Voxel] World Saved!"), std::string::npos) << game.Output();
    EXPECT_TRUE(fs::exists(data / SaveFile));
}

}  // namespace
}  // namespace Tarrowind
