/*
 * Runs the game from its start screen: it builds a host for the start scene, opens that scene,
 * runs until the window closes and turns the outcome into an exit status.
 */
#include "StartGame.h"

#include <fmt/format.h>

#include <exception>

#include "GameHost.h"
#include "Subcommand.h"
#include "platform/input/Window.h"
#include "session/BaseWorldController.h"

namespace Tarrowind {

namespace {

constexpr const char* StartScene = "GameStartScene";

}  // namespace

int RunStartScreen() {
    try {
        GameOptions game;
        game.startScene = StartScene;
        GameHost host(game);
        host.OpenStartScene();
        host.Run(-1);
        // Asked after the run, so that a failed save still ends the process with status 1.
        const std::string& saveError = VoxelEngine::BaseWorldController::LastSaveError();
        if (!saveError.empty()) {
            fmt::print(stderr, "tarrowind: the last save failed: {}\n", saveError);
            return ExitFailure;
        }
        // NoDisplayError is caught ahead of std::exception so that its message can name the
        // headless command.
        return ExitSuccess;
    } catch (const Platform::NoDisplayError& e) {
        fmt::print(stderr,
                   "tarrowind: no display ({}); `tarrowind play --headless --frames N` plays a "
                   "world without a window\n",
                   e.what());
        return ExitFailure;
    } catch (const std::exception& e) {
        fmt::print(stderr, "tarrowind: {}\n", e.what());
        return ExitFailure;
    }
}

}  // namespace Tarrowind
