/*
 * Changes one block of a world file through the block code the game itself runs, then writes the
 * file back. AddEditCommand declares the set, place and destroy subcommands over one shared
 * EditOptions, and RunEdit does the work once parsing has picked one of them. RunEdit keeps a
 * fixed order: lock, load, check the position, build the catalogue and scene that block edits
 * need, edit, relight, simulate, save. A step that fails throws, and RunEdit turns the exceptions
 * it names into one line on stderr and ExitFailure. The world file is not replaced until the last
 * step of SaveWorld.
 */
#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "DefaultBlockList.h"
#include "Subcommands.h"
#include "WorldLock.h"
#include "platform/core/Engine.h"
#include "render/WorldLighting.h"
#include "voxel/Block.h"
#include "voxel/BlockBaseList.h"
#include "voxel/BlockLiquids.h"
#include "voxel/BlockRules.h"
#include "voxel/BlockType.h"
#include "voxel/BlockTypes.h"
#include "voxel/IChunkObject.h"
#include "voxel/TaskQueueManager.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"
#include "voxel/WorldFileFormat.h"
#include "voxel/WorldLoadException.h"
#include "voxel/WorldSaveFileController.h"

namespace Tarrowind {

namespace {

namespace fs = std::filesystem;
using VoxelEngine::Block;
using VoxelEngine::BlockType;
using VoxelEngine::World;
using VoxelEngine::WorldFileHeader;
using VoxelEngine::WorldLoadException;

// The frame loop of --simulate.
constexpr float FrameSeconds = 1.0f / 60;
// Also bounds the frame count: 3600 seconds at 60 frames a second make 216000 frames, which fits
// the int that Simulate casts to.
constexpr double MaxSimulateSeconds = 3600;

// The three subcommands bind their arguments to the same fields. They cannot clash, because
// exactly one subcommand is accepted per run.
struct EditOptions {
    std::string file;
    // These point at parsers the CLI app owns; parsed() on them tells ApplyEdit which edit was
    // asked for.
    CLI::App* set = nullptr;
    CLI::App* place = nullptr;
    CLI::App* destroy = nullptr;
    int x = 0;
    int y = 0;
    int z = 0;
    std::string type;
    // Stays 0 for set, which has no --simulate option, so Simulate then asks for no frames.
    double simulate = 0;
};

// An edit that cannot be done, with its one-line reason.
class EditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stands in for a chunk's scene object: the command draws nothing, but water tasks run on it.
class HeadlessChunkObject : public Platform::Component, public VoxelEngine::IChunkObject {
public:
    void SetDirty() override {}
    void RebuildMesh(VoxelEngine::Chunk&) override {}
    void SetChunk(VoxelEngine::Chunk*) override {}
};

// A type without a name is shown by its number, so a nameless value 250 reads "type 250" and the
// message still identifies the cell.
std::string Name(BlockType type) {
    const std::string_view name = VoxelEngine::BlockTypeName(type);
    return name.empty() ? fmt::format("type {}", static_cast<int>(type)) : std::string(name);
}

// Rounds up so that a partly filled chunk still gets a place in the grid. If Size were 16, 33
// blocks would give (33 + 15) / 16 = 3 chunks, and 32 blocks would give 2.
int ChunksFor(int blocks) {
    return (blocks + VoxelEngine::Chunk::Size - 1) / VoxelEngine::Chunk::Size;
}

// Load failures thrown inside the try block carry just the reason; the handler below puts the path
// in front of each, so every message has the same form.
WorldFileHeader ReadHeader(const fs::path& path) {
    try {
        std::error_code code;
        // Tested before opening, because on some platforms a folder opens as a stream and fails
        // only when read. With the error_code overload a missing path gives false instead of an
        // exception, and the open below reports it.
        if (fs::is_directory(path, code)) {
            throw WorldLoadException("it is a folder");
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            // errno has to be read right after the failed open, before another library call can
            // change it.
            throw WorldLoadException(std::generic_category().message(errno));
        }
        return VoxelEngine::WorldFileFormat::ReadHeader(file);
    } catch (const WorldLoadException& e) {
        throw WorldLoadException(fmt::format("cannot load {}: {}", path.string(), e.what()));
    }
}

// A chunk grid that covers the file's size, filled from the file.
std::unique_ptr<World> LoadWorld(const fs::path& path) {
    // The header is read ahead of the load because World wants its chunk counts at construction.
    // Load then gets the path again, split into folder and file name.
    const WorldFileHeader header = ReadHeader(path);
    auto world = std::make_unique<World>(path.stem().string(), "", ChunksFor(header.sizeX),
                                         ChunksFor(header.sizeY), ChunksFor(header.sizeZ));
    world->Load(path.parent_path(), path.filename().string());
    return world;
}

// Through a temporary file beside it, synced, then renamed over it, as saves are.
void SaveWorld(const World& world, const fs::path& path) {
    using VoxelEngine::WorldSaveFileController;
    // The temporary file shares the target's folder, so the rename stays within one file system,
    // where it can replace the old file in one step.
    const fs::path temp =
        path.parent_path() / WorldSaveFileController::TempFileName(path.stem().string());
    const WorldFileHeader header{world.WorldVisibleSizeX(), world.WorldVisibleSizeY(),
                                 world.WorldVisibleSizeZ()};
    WorldSaveFileController::WriteWorldFile(temp, header, world.WorldInBytes(), true);
    WorldSaveFileController::ReplaceFile(temp, path, true);
}

// The catalogue of the default world's block list, as a world scene builds it.
void CreateCatalogue(Platform::Engine& engine) {
    // Called for its effect, so the returned list is dropped: it puts the bundle where the asset
    // lookup can find the "BlockBaseList" that the JSON below refers to. It must therefore come
    // before LoadWorldData.
    LoadDefaultBlockList(engine);
    std::shared_ptr<const VoxelEngine::WorldData> data = VoxelEngine::LoadWorldData(
        "EditedWorld", R"({"_blockBaseListAsset": "BlockBaseList"})", engine.Assets());
    // The lambda holds its own shared_ptr, which keeps the world data alive after this function
    // returns, for as long as the source stays set.
    VoxelEngine::BlockTypes::SetWorldDataSource([data] { return data; });
    engine.CreateObject("BlockTypes").AddComponent<VoxelEngine::BlockTypes>();
}

// What block edits need of a world scene besides the catalogue: the water queue, an object for
// every chunk, the liquids and the lighting.
void CreateScene(Platform::Engine& engine, World& world) {
    CreateCatalogue(engine);
    engine.CreateObject("TaskQueueManager").AddComponent<VoxelEngine::TaskQueueManager>();
    Platform::SceneObject& chunks = engine.CreateObject("Chunks");
    for (VoxelEngine::Chunk& chunk : world.Chunks()) {
        // One scene object carries a component for each chunk; nothing is drawn, so the chunks
        // need no objects of their own.
        chunk.SetChunkObject(&chunks.AddComponent<HeadlessChunkObject>());
    }
    VoxelEngine::InstallBlockLiquids();
    VoxelEngine::InstallBlockLighting();
}

// Create answers just yes or no, so the reason is worked out afterwards from the cell. The order
// matters: height is ruled out first, then a replaceable cell means the new type did not fit, and
// what remains is an occupied cell.
std::string PlaceRefusal(const Block& block, BlockType type) {
    // With 8 visible chunks of 16 blocks, the layers would run from 0 to 127 and a block at 127
    // would be refused.
    if (block.Wy() >= World::VisibleY() * VoxelEngine::Chunk::Size - 1) {
        return "the top layer takes no placed block";
    }
    if (VoxelEngine::BlockRules::IsReplaceable(block.Type())) {
        return fmt::format("{} has no room for its model", Name(type));
    }
    return fmt::format("the cell holds {}", Name(block.Type()));
}

// Returns the block to relight: furniture may have gone to another anchor.
Block& ApplyEdit(const EditOptions& options, World& world) {
    // CheckInside must have passed before this lookup, since the position is not tested again
    // here.
    Block& block = world(options.x, options.y, options.z);
    const std::string at = fmt::format("{} {} {}", options.x, options.y, options.z);
    if (options.set->parsed()) {
        // The optional is read without a test because CheckBlockType has already turned unknown
        // names away during parsing. The same holds for place below.
        block.SetType(*VoxelEngine::ParseBlockType(options.type));
        return block;
    }
    if (options.place->parsed()) {
        const BlockType type = *VoxelEngine::ParseBlockType(options.type);
        // Starts at the requested cell and moves when Create reports another one through the
        // callback, so the caller relights the cell that was really used.
        Block* placedAt = &block;
        if (!block.Create(
                type, [&placedAt](Block& cell) { placedAt = &cell; }, true)) {
            throw EditError(fmt::format("cannot place {} at {}: {}", Name(type), at,
                                        PlaceRefusal(block, type)));
        }
        return *placedAt;
    }
    // Asked before Destroy so that an indestructible block gets its own message; a false from
    // Destroy is then reported as nothing to destroy.
    if (block.Indestructible()) {
        throw EditError(
            fmt::format("cannot destroy {} at {}: it is indestructible", Name(block.Type()), at));
    }
    if (!block.Destroy(0)) {
        throw EditError(
            fmt::format("nothing to destroy at {}: the cell holds {}", at, Name(block.Type())));
    }
    return block;
}

// Valid positions run from 0 to size - 1 on each axis: in a world 64 blocks wide, X 63 passes and
// X 64 does not. The limits come from the loaded world, so the option parser cannot make this
// check.
void CheckInside(const World& world, const EditOptions& options) {
    const bool inside = options.x >= 0 && options.x < world.WorldVisibleSizeX() && options.y >= 0 &&
                        options.y < world.WorldVisibleSizeY() && options.z >= 0 &&
                        options.z < world.WorldVisibleSizeZ();
    if (!inside) {
        throw EditError(fmt::format("{} {} {} lies outside the world of {} x {} x {} blocks",
                                    options.x, options.y, options.z, world.WorldVisibleSizeX(),
                                    world.WorldVisibleSizeY(), world.WorldVisibleSizeZ()));
    }
}

void Simulate(Platform::Engine& engine, double seconds) {
    engine.RunFrames(static_cast<int>(std::lround(seconds / FrameSeconds)), FrameSeconds);
}

int RunEdit(const EditOptions& options) {
    const fs::path path = options.file;
    try {
        // Taken before the load and held until the try block ends, so that reading, editing and
        // writing all happen under one lock.
        const WorldLock lock(path, path.stem().string());
        std::unique_ptr<World> world = LoadWorld(path);
        CheckInside(*world, options);
        // Declared after the world, so it is torn down first, while the chunks its components were
        // attached to still exist.
        Platform::Engine engine;
        CreateScene(engine, *world);
        Block& edited = ApplyEdit(options, *world);
        // Takes the block ApplyEdit returned, not the requested cell. Mesh rebuilds end in the
        // empty overrides of HeadlessChunkObject; the light is what matters here.
        world->RefreshChunkMesh(&edited, nullptr);
        // Comes before the save so that the water that has flowed is part of the written file.
        Simulate(engine, options.simulate);
        SaveWorld(*world, path);
        // Position and type are read from the block after the simulation. The position can differ
        // from the one asked for, and a destroyed cell may by now hold water.
        fmt::print("{}: {} {} {} holds {}\n", path.string(), edited.Wx(), edited.Wy(), edited.Wz(),
                   Name(edited.Type()));
        return ExitSuccess;
    } catch (const WorldLoadException& e) {
        fmt::print(stderr, "tarrowind edit: {}\n", e.what());
    } catch (const EditError& e) {
        fmt::print(stderr, "tarrowind edit: {}\n", e.what());
    } catch (const WorldInUseError& e) {
        fmt::print(stderr, "tarrowind edit: {}\n", e.what());
    } catch (const ContentError& e) {
        fmt::print(stderr, "tarrowind edit: {}\n", e.what());
    } catch (const fs::filesystem_error& e) {
        // Names the file the user gave; the exception's own text could name the temporary file
        // instead.
        fmt::print(stderr, "tarrowind edit: cannot write {}: {}\n", path.string(),
                   e.code().message());
    } catch (const std::bad_alloc&) {
        fmt::print(stderr, "tarrowind edit: not enough memory for the world in {}\n",
                   path.string());
    }
    // Reached from every handler above, since success returns from inside the try block.
    return ExitFailure;
}

// Follows the CLI11 convention for checks: an empty string accepts the value, any other text is
// the error shown.
std::string CheckBlockType(const std::string& name) {
    return VoxelEngine::ParseBlockType(name) ? std::string()
                                             : fmt::format("no block type is named {}", name);
}

// Positionals are filled in the order they are added, so "place 3 10 7 Stone" gives x = 3, y = 10
// and z = 7.
void AddPosition(CLI::App& command, EditOptions& options) {
    command.add_option("X", options.x, "The block's position, from 0")->required();
    command.add_option("Y", options.y)->required();
    command.add_option("Z", options.z)->required();
}

// Must be called after AddPosition, or the type name would be expected ahead of the coordinates.
void AddType(CLI::App& command, EditOptions& options) {
    command.add_option("TYPE", options.type, "A block type name, in any case (Stone, water)")
        ->required()
        ->check(CheckBlockType);
}

// Both ends of the range are accepted, so 0 and 3600 are valid values.
void AddSimulate(CLI::App& command, EditOptions& options) {
    command
        .add_option("--simulate", options.simulate,
                    "Run the game's frame loop for SECONDS at 60 frames a second before saving, "
                    "so that water flows")
        ->type_name("SECONDS")
        ->check(CLI::Range(0.0, MaxSimulateSeconds));
}

}  // namespace

// The parser writes into the shared options through references, and the returned closure reads
// them later. The closure's shared_ptr is what keeps them alive after this function returns, so
// the caller has to hold on to the Subcommand while it parses.
Subcommand AddEditCommand(CLI::App& app) {
    auto options = std::make_shared<EditOptions>();
    CLI::App* edit = app.add_subcommand(
        "edit", "Change one block of a world file as the game does, and save it");
    edit->add_option("FILE", options->file, "A world file: a save (.dat) or a packed world")
        ->required();
    // Exactly one of set, place and destroy must follow, which lets ApplyEdit treat destroy as the
    // remaining case.
    edit->require_subcommand(1);

    options->set = edit->add_subcommand("set", "Write TYPE at X Y Z, without placement rules");
    AddPosition(*options->set, *options);
    AddType(*options->set, *options);
    options->place =
        edit->add_subcommand("place", "Place TYPE at X Y Z as a player does (water flows)");
    AddPosition(*options->place, *options);
    AddType(*options->place, *options);
    AddSimulate(*options->place, *options);
    options->destroy = edit->add_subcommand(
        "destroy", "Remove the block at X Y Z as a player does (neighbouring water flows in)");
    AddPosition(*options->destroy, *options);
    AddSimulate(*options->destroy, *options);

    return {edit, [options] { return RunEdit(*options); }};
}

}  // namespace Tarrowind
