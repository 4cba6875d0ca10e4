/*
 * Generates a world and writes its save file without opening a window. After the options are
 * checked, a generator is created by name and configured, and a controller on the same scene
 * object does the work while frames are run in a loop. With props, a second pass draws them into
 * the finished world and saves it again. Failures are thrown with an exit status, which the
 * command's callback prints and returns.
 */
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Subcommands.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "render/WorldLighting.h"
#include "terrain/ARBlockTerrainGenerator.h"
#include "terrain/FlatLandTerrainGenerator.h"
#include "terrain/IsleTerrainGenerator.h"
#include "terrain/PlaneTerrainGenerator.h"
#include "terrain/SquareBlockTerrainGenerator.h"
#include "terrain/TerrainGeneratorController.h"
#include "voxel/World.h"
#include "voxel/WorldSaveFileController.h"

namespace Tarrowind {

namespace {

using VoxelEngine::TerrainGenerator;

// Block coordinates are 16-bit: fewer than 4096 chunks on every axis.
constexpr int MaxChunks = 4095;
// Trees are placed by the game's random source; a fixed seed makes `--props` worlds repeat.
constexpr std::uint32_t PropsRandomSeed = 20261223;

// The optionals tell an absent height from a given 0, so that the generator's own value can stand
// when the option is left out.
struct GenerateOptions {
    std::string generator;
    std::string seed;
    std::vector<int> worldSize = {24, 4, 24};
    std::optional<int> dirtHeight;
    std::optional<int> waterHeight;
    std::string config;
    std::string id;
    bool props = false;
};

// A failure to report on one line with the given exit status.
struct CommandError : std::runtime_error {
    CommandError(int status, const std::string& message)
        : std::runtime_error(message), status(status) {}
    // ExitUsage for an option value that is refused, ExitFailure for work that did not succeed.
    int status;
};

// The option accepts any letter case but passes on these spellings, which AddGenerator compares
// exactly. A new generator needs an entry here and a branch there.
const std::vector<std::string> GeneratorNames = {"ARBlock", "FlatLand", "Isle", "Plane",
                                                 "SquareBlock"};

// A hill across the world, falling to 0 at both edges: the island's shape when no
// configuration gives one.
Platform::Curve Hill() {
    // Three keys: 0 at the start, 1.5 at the middle and 0 again at the end.
    return Platform::Curve({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 0, 0, 0}});
}

Platform::Curve Constant(float value) {
    return Platform::Curve({{0, value, 0, 0}});
}

// The curves set here are defaults: the configuration is applied afterwards and can replace them.
// The reference belongs to a component of `object`, so it must not be used after that object is
// gone.
TerrainGenerator& AddGenerator(Platform::SceneObject& object, const std::string& name) {
    if (name == "ARBlock") {
        return object.AddComponent<VoxelEngine::ARBlockTerrainGenerator>();
    }
    if (name == "FlatLand") {
        auto& flatLand = object.AddComponent<VoxelEngine::FlatLandTerrainGenerator>();
        flatLand.TerrainCurve() = Constant(1);
        return flatLand;
    }
    if (name == "Isle") {
        auto& isle = object.AddComponent<VoxelEngine::IsleTerrainGenerator>();
        isle.TerrainCurve() = Hill();
        isle.TerrainCurveZ() = Hill();
        return isle;
    }
    if (name == "Plane") {
        return object.AddComponent<VoxelEngine::PlaneTerrainGenerator>();
    }
    // SquareBlock needs no test of its own, since the parser lets only the listed names through.
    return object.AddComponent<VoxelEngine::SquareBlockTerrainGenerator>();
}

void CheckOptions(const GenerateOptions& options) {
    for (int chunks : options.worldSize) {
        // 4095 chunks of 8 blocks make 32760 blocks, within the 32767 of a signed 16-bit number;
        // 4096 would make 32768.
        if (chunks < 1 || chunks > MaxChunks) {
            throw CommandError(
                ExitUsage, fmt::format("--world-size: each count must lie in 1..{}", MaxChunks));
        }
    }
    // The id becomes a file name, so it must not point to another folder: "a/b" and ".." are
    // refused, while "a.b" passes.
    const bool plainName = !options.id.empty() && options.id != "." && options.id != ".." &&
                           options.id.find_first_of("/\\") == std::string::npos;
    if (!plainName) {
        throw CommandError(ExitUsage, "--id: must be a plain file name");
    }
}

// The generator's fields from a JSON object with their scene names.
void ApplyConfig(TerrainGenerator& generator, const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw CommandError(ExitFailure, fmt::format("cannot read {}", path));
    }
    nlohmann::json fields;
    try {
        fields = nlohmann::json::parse(file);
    } catch (const nlohmann::json::parse_error& e) {
        throw CommandError(ExitFailure, fmt::format("{}: {}", path, e.what()));
    }
    if (!fields.is_object()) {
        throw CommandError(ExitFailure, fmt::format("{}: not a JSON object", path));
    }
    // The reader reports problems as log lines. They are captured so that the first can serve as
    // the error message, and a single warning is enough to stop the command before anything is
    // generated.
    Platform::LogCapture warnings;
    // The configuration stands alone: the asset table is empty and the lookup returns null, so a
    // field cannot refer to an asset.
    Platform::JsonFieldReader reader(
        fields, Platform::AssetTable(), [](std::string_view) { return nullptr; }, path);
    generator.VisitFields(reader);
    if (reader.Warnings() > 0) {
        throw CommandError(ExitFailure, warnings.Lines().front().text);
    }
}

// "\rGenerating 42%" on a terminal.
void ShowProgress(TerrainGenerator& generator) {
    // Without a terminal no listener is set, which keeps the carriage returns out of files and
    // pipes.
    if (isatty(fileno(stderr)) == 0) {
        return;
    }
    generator.SetSlabListener([](int done, int count) {
        // The carriage return writes each figure over the last one, and the fixed width keeps the
        // line length steady. The division drops the fraction: 3 of 8 slabs give 300 / 8 = 37. The
        // line is ended only at the last slab.
        fmt::print(stderr, "\rGenerating {:3}%", done * 100 / count);
        if (done == count) {
            fmt::print(stderr, "\n");
        }
    });
}

// Draws the trees the generation collected, lit as the game lights them, and saves again.
void DrawProps(Platform::Engine& engine, TerrainGenerator& generator, VoxelEngine::World& world,
               const std::filesystem::path& path) {
    // Installed only for this pass, so the terrain generation that precedes it runs without block
    // lighting.
    VoxelEngine::InstallBlockLighting();
    Platform::LogCapture quiet;
    // The task moves forward as the engine runs frames, so the loop below has to keep running them
    // until it ends.
    Platform::TaskHandle drawing = generator.StartTask(generator.DrawProps(world));
    while (drawing.IsRunning()) {
        engine.RunFrame(1.0f / 60);
    }
    try {
        world.SaveSync(true, false);
    } catch (const std::exception& e) {
        throw CommandError(ExitFailure,
                           fmt::format("cannot write {}: {}", path.string(), e.what()));
    }
}

int RunGenerate(const GenerateOptions& options) {
    CheckOptions(options);
    const auto start = std::chrono::steady_clock::now();
    Platform::Engine engine;
    Platform::SceneObject& object = engine.CreateObject("TerrainGenerator");
    TerrainGenerator& generator = AddGenerator(object, options.generator);
    // The order sets the precedence: the file comes first, then the seed and heights from the
    // command line, which override it.
    if (!options.config.empty()) {
        ApplyConfig(generator, options.config);
    }
    // The option is required, so a seed from the configuration does not survive this call.
    generator.SetSeed(options.seed);
    if (options.props) {
        // Set before the first frame, so that the random sequence starts from the same point in
        // each run with props.
        Platform::Random::SetSeed(PropsRandomSeed);
    }
    // Without the option the generator's present value, its default or the one from the file, is
    // written back unchanged.
    generator.SetDirtHeight(options.dirtHeight.value_or(generator.DirtHeight()));
    generator.SetWaterHeight(options.waterHeight.value_or(generator.WaterHeight()));
    ShowProgress(generator);

    // The controller is given its id, size and generator before the first frame runs, so it does
    // not start on a half-configured world.
    auto& controller = object.AddComponent<VoxelEngine::TerrainGeneratorController>();
    controller.SetWorldId(options.id);
    controller.SetWorldSize({options.worldSize[0], options.worldSize[1], options.worldSize[2]});
    controller.SetTerrainGenerator(&generator);
    {
        // The inner block ends the capture with the generation, so log lines from later steps are
        // not swallowed by it.
        Platform::LogCapture quiet;
        while (!controller.Done()) {
            engine.RunFrame(1.0f / 60);
        }
    }
    const auto path = VoxelEngine::WorldSaveFileController::FullFilePath(options.id, false, true);
    // Tested before the generated world is dereferenced, so a failed run does not get that far.
    if (!controller.Error().empty()) {
        throw CommandError(ExitFailure,
                           fmt::format("cannot write {}: {}", path.string(), controller.Error()));
    }
    VoxelEngine::World& world = *controller.GeneratedWorld();
    if (options.props) {
        DrawProps(engine, generator, world, path);
    }
    // The time covers the set-up, the generation and, when asked for, the props with their second
    // save.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    fmt::print("{}\n{} x {} x {} blocks in {} ms\n", path.string(), world.WorldVisibleSizeX(),
               world.WorldVisibleSizeY(), world.WorldVisibleSizeZ(), elapsed.count());
    return ExitSuccess;
}

}  // namespace

Subcommand AddGenerateCommand(CLI::App& app) {
    auto options = std::make_shared<GenerateOptions>();
    CLI::App* generate = app.add_subcommand(
        "generate", "Generate a world with a terrain generator and write its save file");
    // A transform, not a plain check, because it replaces the text with the listed spelling:
    // "isle" arrives as "Isle".
    generate
        ->add_option("--generator", options->generator,
                     "ARBlock, FlatLand, Isle, Plane or SquareBlock (any case)")
        ->required()
        ->transform(CLI::IsMember(GeneratorNames, CLI::ignore_case));
    generate->add_option("--seed", options->seed, "The noise seed (its first 8 characters count)")
        ->required();
    // "24,4,24" is split at the commas and exactly three values are required, which is why
    // RunGenerate can index 0 to 2 without looking at the length.
    generate
        ->add_option("--world-size", options->worldSize,
                     "Chunks of 8 blocks on x, y, z (default 24,4,24)")
        ->delimiter(',')
        ->expected(3);
    generate->add_option("--dirt-height", options->dirtHeight,
                         "Dirt height of the plane, island and square generators");
    generate->add_option("--water-height", options->waterHeight, "Sea level of the island");
    generate->add_option("--config", options->config,
                         "A JSON object of generator fields (_seed, _dirtHeight, _waterHeight, "
                         "_createProps, _terrainCurve, _terrainCurveZ)");
    generate->add_option("--id", options->id, "The world id: writes Games/VoxelGame/ID.dat")
        ->required();
    generate->add_flag("--props", options->props,
                       "Draw the generator's props (trees) too, from a fixed random seed");
    return {generate, [options] {
                // Caught here so that the status inside the exception becomes the command's
                // result: a refused id ends as bad usage, an unreadable configuration as a
                // failure.
                try {
                    return RunGenerate(*options);
                } catch (const CommandError& e) {
                    fmt::print(stderr, "tarrowind generate: {}\n", e.what());
                    return e.status;
                }
            }};
}

}  // namespace Tarrowind
