#include <gtest/gtest.h>

#include <chrono>
#include <glm/vec2.hpp>
#include <string>
#include <thread>

#include "DesktopUser.h"
#include "WindowedGame.h"
#include "platform/input/XvfbDisplay.h"
#include "platform/io/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using Testing::DesktopUser;
using Testing::WindowedGame;

// `tarrowind` alone on an X server, as the desktop launcher starts it, played through real X
// input: the start screen's play button, a world's cell of the catalogue, Escape out of it.
class StartScreenRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!_display.Installed()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_TRUE(_display.Running()) << _display.Error();
    }

    const Platform::Testing::XvfbDisplay _display;
    const Platform::TempFolder _data;
};

TEST_F(StartScreenRunTest, FromTheStartScreenThroughTheCatalogueToAWorldAndBackByClicksAndEscape) {
    WindowedGame game(_display.Name(), _data.Path(), {});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitForLog("[GameStartScene] Start screen shown", 120s)) << game.Output();
    DesktopUser user(_display.Name(), game.Pid(), 10s);
    ASSERT_TRUE(user.Error().empty()) << user.Error();

    // The play button's middle: half the width across, 0.3 of the height up.
    const glm::ivec2 size = user.WindowSize();
    user.HoldButton({size.x / 2, size.y - size.y * 3 / 10}, 100ms);
    const std::string catalogue = "[SceneLoader] LoadSceneAsync: VoxelPlayerWorldSelector";
    ASSERT_TRUE(game.WaitForLog(catalogue, 60s)) << game.Output();

    // The first cell, at the left of the row in the middle of the height, once the fade is over.
    std::this_thread::sleep_for(1s);
    user.HoldButton({size.x * 23 / 100, size.y / 2}, 100ms);
    ASSERT_TRUE(game.WaitForLog("[Voxel] World created in: ", 120s)) << game.Output();
    std::this_thread::sleep_for(1s);
    user.HoldKey("Escape", 100ms);
    ASSERT_TRUE(game.WaitForLog("[Voxel] World Saved", 60s)) << game.Output();
    std::this_thread::sleep_for(1s);
    const std::string log = game.Output();
    EXPECT_NE(log.find(catalogue, log.find("[SceneLoader] LoadSceneAsync: TarrowindPlayer")),
              std::string::npos)
        << "the back key returned to the catalogue:\n"
        << log;
    user.CloseWindow();
    EXPECT_EQ(game.WaitForExit(30s), 0) << game.Output();
}

}  // namespace
