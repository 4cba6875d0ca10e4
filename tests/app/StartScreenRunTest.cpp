#include <gtest/gtest.h>

#include <chrono>
#include <glm/vec2.hpp>
#include <string>

#include "DesktopUser.h"
#include "WindowedGame.h"
#include "platform/input/XvfbDisplay.h"
#include "platform/io/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using Testing::DesktopUser;
using Testing::WindowedGame;

// `tarrowind` alone on an X server, as the desktop launcher starts it: the start screen, whose
// play button a click presses.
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

TEST_F(StartScreenRunTest, TheGameAloneOpensTheStartScreenWhosePlayButtonOpensTheCatalogue) {
    WindowedGame game(_display.Name(), _data.Path(), {});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitForLog("[GameStartScene] Start screen shown", 120s)) << game.Output();
    DesktopUser user(_display.Name(), game.Pid(), 10s);
    ASSERT_TRUE(user.Error().empty()) << user.Error();

    // The play button's middle: half the width across, 0.3 of the height up.
    const glm::ivec2 size = user.WindowSize();
    user.HoldButton({size.x / 2, size.y - size.y * 3 / 10}, 100ms);
    EXPECT_TRUE(game.WaitForLog("[SceneLoader] LoadSceneAsync: VoxelPlayerWorldSelector", 60s))
        << game.Output();
    user.CloseWindow();
    EXPECT_EQ(game.WaitForExit(30s), 0) << game.Output();
}

}  // namespace
