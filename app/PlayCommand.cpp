#include <fmt/format.h>

#include <memory>
#include <string>

#include "Arguments.h"
#include "DefaultBlockList.h"
#include "GameHost.h"
#include "Subcommands.h"
#include "platform/input/Window.h"
#include "session/BaseWorldController.h"

namespace Tarrowind {

namespace {

struct PlayOptions {
    std::string worldId;
    std::string size = "1280x720";
    bool fullscreen = false;
    bool headless = false;
    int frames = -1;
};

int RunPlay(const PlayOptions& options) {
    try {
        GameOptions game;
        game.size = ParseSize(options.size);
        game.fullscreen = options.fullscreen;
        game.headless = options.headless;
        game.worldId = options.worldId;
        if (options.headless && options.frames < 0) {
            throw CLI::ValidationError("--frames", "--headless needs --frames N");
        }
        GameHost host(game);
        host.OpenWorld();
        host.Run(options.frames);
        const std::string& saveError = VoxelEngine::BaseWorldController::LastSaveError();
        if (!saveError.empty()) {
            fmt::print(stderr, "tarrowind play: the last save failed: {}\n", saveError);
            return ExitFailure;
        }
        return ExitSuccess;
    } catch (const CLI::ValidationError& e) {
        fmt::print(stderr, "tarrowind play: {}\n", e.what());
        return ExitUsage;
    } catch (const Platform::NoDisplayError& e) {
        fmt::print(stderr,
                   "tarrowind play: no display ({}); use --headless --frames N to run without a "
                   "window\n",
                   e.what());
        return ExitFailure;
    } catch (const std::exception& e) {
        fmt::print(stderr, "tarrowind play: {}\n", e.what());
        return ExitFailure;
    }
}

}  // namespace

Subcommand AddPlayCommand(CLI::App& app) {
    auto options = std::make_shared<PlayOptions>();
    CLI::App* command = app.add_subcommand(
        "play", "Open a world of the built-in catalogue in a window (closing it saves the world)");
    command->add_option("--world", options->worldId,
                        "Catalogue world id, such as harbour (default: the first)");
    command->add_option("--size", options->size, "Window size WxH")->capture_default_str();
    command->add_flag("--fullscreen", options->fullscreen, "Fill the screen");
    command->add_flag("--headless", options->headless,
                      "No window, sound or OpenGL: run the frames and leave (needs --frames)");
    command->add_option("--frames", options->frames, "Leave after this many frames")
        ->check(CLI::NonNegativeNumber);
    return {command, [options] { return RunPlay(*options); }};
}

}  // namespace Tarrowind
