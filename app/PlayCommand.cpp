/*
 * Defines the `play` subcommand: AddPlayCommand binds the command line to a PlayOptions, and the
 * returned closure hands it to RunPlay after the parse. RunPlay checks the options, copies them
 * into a GameOptions, then builds the host, opens the world and runs the frames, in that order.
 * Failures become one line on stderr and an exit status, 2 for bad arguments and 1 for the rest.
 */
#include <fmt/format.h>

#include <memory>
#include <string>

#include "Arguments.h"
#include "DefaultBlockList.h"
#include "GameHost.h"
#include "Subcommands.h"
#include "platform/input/InputRecording.h"
#include "platform/input/Window.h"
#include "session/BaseWorldController.h"

namespace Tarrowind {

namespace {

struct PlayOptions {
    std::string worldId;
    std::string size = "1280x720";
    bool fullscreen = false;
    bool headless = false;
    // Stays -1 unless --frames is given, since the parser refuses negative numbers; -1 sets no
    // frame limit.
    int frames = -1;
    std::string recordFile;
    std::string replayFile;
};

void CheckOptions(const PlayOptions& options) {
    // A run without a window has nobody to close it, so it needs its own end. `--headless` alone
    // leaves frames at -1 and is refused; `--headless --frames 0` passes.
    if (options.headless && options.frames < 0 && options.replayFile.empty()) {
        throw CLI::ValidationError("--frames", "--headless needs --frames N or --replay FILE");
    }
    if (options.headless && !options.recordFile.empty()) {
        throw CLI::ValidationError("--record", "records a window's input: not with --headless");
    }
}

// A replay opens its window at the recorded size.
void UseRecording(GameOptions& game, const std::string& file) {
    game.replay = Platform::ReadInputRecording(file);
    // A recording without frames has no first size to ask for, so the size from --size stays.
    if (game.replay->frameCount > 0) {
        game.size = game.replay->FirstSize().window;
    }
}

int RunPlay(const PlayOptions& options) {
    try {
        CheckOptions(options);
        GameOptions game;
        game.size = ParseSize(options.size);
        game.fullscreen = options.fullscreen;
        game.headless = options.headless;
        game.worldId = options.worldId;
        game.recordFile = options.recordFile;
        // Runs after the size is parsed, because the recorded size replaces it.
        if (!options.replayFile.empty()) {
            UseRecording(game, options.replayFile);
        }
        GameHost host(game);
        host.OpenWorld();
        host.Run(options.frames);
        // A failed save is read here after the run, so that the exit status reports it.
        const std::string& saveError = VoxelEngine::BaseWorldController::LastSaveError();
        if (!saveError.empty()) {
            fmt::print(stderr, "tarrowind play: the last save failed: {}\n", saveError);
            return ExitFailure;
        }
        // The handlers below go from specific to general: std::exception placed first would also
        // take the usage and display errors.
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
    // Shared because CLI11 keeps references to these fields and fills them at the parse, after
    // this function has returned; the closure's copy of the pointer keeps them alive until the
    // run.
    auto options = std::make_shared<PlayOptions>();
    CLI::App* command = app.add_subcommand(
        "play", "Open a world of the built-in catalogue in a window (closing it saves the world)");
    command->add_option("--world", options->worldId,
                        "Catalogue world id, such as harbour (default: the first)");
    command->add_option("--size", options->size, "Window size WxH")->capture_default_str();
    command->add_flag("--fullscreen", options->fullscreen, "Fill the screen");
    command->add_flag("--headless", options->headless,
                      "No window, sound or OpenGL: run the frames and leave (needs --frames or "
                      "--replay)");
    command
        ->add_option("--frames", options->frames,
                     "Leave after this many frames of the loaded world")
        ->check(CLI::NonNegativeNumber);
    CLI::Option* record = command->add_option(
        "--record", options->recordFile, "Record the input and frame times of the play into FILE");
    command
        ->add_option("--replay", options->replayFile,
                     "Play a recording back in place of the input (headless or in a window)")
        ->excludes(record);
    return {command, [options] { return RunPlay(*options); }};
}

}  // namespace Tarrowind
