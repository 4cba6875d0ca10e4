/*
 * Reads a world file and prints one answer about it as JSON. AddInspectCommand declares the
 * subcommands over a shared InspectOptions; RunInspect then checks the file, loads the whole world
 * and passes it to PrintInspectMesh or to Query, depending on which subcommand was parsed. The
 * file's length is checked against its header before the World is built, so a file that is too
 * short is refused before memory is taken for its blocks.
 */
#include <fmt/format.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

#include "InspectMesh.h"
#include "Subcommands.h"
#include "voxel/BlockType.h"
#include "voxel/World.h"
#include "voxel/WorldFileFormat.h"
#include "voxel/WorldLoadException.h"

namespace Tarrowind {

namespace {

using VoxelEngine::Block;
using VoxelEngine::World;
using VoxelEngine::WorldFileFormat;
using VoxelEngine::WorldFileHeader;
using VoxelEngine::WorldLoadException;
using Json = nlohmann::ordered_json;

// block and column share x and z; column leaves y at 0 and does not read it.
struct InspectOptions {
    std::string file;
    CLI::App* info = nullptr;
    CLI::App* block = nullptr;
    CLI::App* column = nullptr;
    InspectMesh mesh;
    int x = 0;
    int y = 0;
    int z = 0;
};

// The header, once the file is known to hold enough of the block data it declares.
WorldFileHeader ReadCheckedHeader(const std::filesystem::path& path, std::uintmax_t fileBytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // Thrown outside the try block below, so it keeps its "cannot open" wording and does not
        // get a second prefix.
        throw WorldLoadException(fmt::format("cannot open {}: {}", path.string(),
                                             std::generic_category().message(errno)));
    }
    try {
        const WorldFileHeader header = WorldFileFormat::ReadHeader(file);
        // Counts just the bytes after the header: a file of HeaderSize + 1000 bytes offers 1000
        // bytes of block data.
        WorldFileFormat::CheckLength(header, fileBytes - WorldFileFormat::HeaderSize);
        return header;
    } catch (const WorldLoadException& e) {
        throw WorldLoadException(fmt::format("cannot load {}: {}", path.string(), e.what()));
    }
}

// Rounds up to whole chunks. If Size were 16, 100 blocks would give (100 + 15) / 16 = 7 chunks,
// the last one partly used.
int ChunksFor(int blocks) {
    return (blocks + VoxelEngine::Chunk::Size - 1) / VoxelEngine::Chunk::Size;
}

// A type without a name becomes JSON null; the number under "value" in Describe still tells which
// one it is.
Json TypeName(const Block& block) {
    const std::string_view name = VoxelEngine::BlockTypeName(block.Type());
    return name.empty() ? Json(nullptr) : Json(std::string(name));
}

Json Describe(const Block& block) {
    return {{"type", TypeName(block)}, {"value", block.ByteType()}, {"light", block.Light()}};
}

Json Query(const InspectOptions& options, World& world, std::uintmax_t fileBytes) {
    if (options.block->parsed()) {
        Json result = {{"position", {options.x, options.y, options.z}}};
        // The JSON type keeps insertion order, so "position" is printed first and the fields of
        // Describe follow it.
        result.update(Describe(world(options.x, options.y, options.z)));
        return result;
    }
    if (options.column->parsed()) {
        Json blocks = Json::array();
        // Goes upward from 0 without skipping cells, so the index in "blocks" is the y coordinate:
        // blocks[5] is the cell at y = 5.
        for (int y = 0; y < world.WorldVisibleSizeY(); ++y) {
            blocks.push_back(Describe(world(options.x, y, options.z)));
        }
        return {{"x", options.x}, {"z", options.z}, {"blocks", std::move(blocks)}};
    }
    // Only info is left here: block and column have returned above, and RunInspect answers mesh
    // before it calls Query.
    return {
        {"size", {world.WorldVisibleSizeX(), world.WorldVisibleSizeY(), world.WorldVisibleSizeZ()}},
        {"bytes", fileBytes},
        {"missing", world.MissingBytes()}};
}

int RunInspect(const InspectOptions& options) {
    const std::filesystem::path path = options.file;
    try {
        std::error_code code;
        // Folders are turned away first because file_size has no portable meaning for them. An
        // error in this test is passed over; file_size sets the code afresh and reports a missing
        // file.
        if (std::filesystem::is_directory(path, code)) {
            throw WorldLoadException(fmt::format("cannot load {}: it is a folder", path.string()));
        }
        const std::uintmax_t fileBytes = std::filesystem::file_size(path, code);
        if (code) {
            throw WorldLoadException(
                fmt::format("cannot open {}: {}", path.string(), code.message()));
        }
        const WorldFileHeader header = ReadCheckedHeader(path, fileBytes);
        World world("inspect", "", ChunksFor(header.sizeX), ChunksFor(header.sizeY),
                    ChunksFor(header.sizeZ));
        world.Load(path.parent_path(), path.filename().string());
        // Mesh output has its own printing and exit status, so it bypasses Query.
        if (options.mesh.command->parsed()) {
            return PrintInspectMesh(world, options.mesh);
        }
        // The whole answer is built before anything is printed, and dump() without an indent keeps
        // it on one line.
        fmt::print("{}\n", Query(options, world, fileBytes).dump());
        return ExitSuccess;
    } catch (const WorldLoadException& e) {
        fmt::print(stderr, "tarrowind inspect: {}\n", e.what());
    } catch (const std::bad_alloc&) {
        fmt::print(stderr, "tarrowind inspect: not enough memory for the world in {}\n",
                   path.string());
    }
    // Both handlers end up here; the successful paths return from inside the try block.
    return ExitFailure;
}

}  // namespace

// The closure shares ownership of the options, which the parser fills after this function has
// returned and RunInspect reads after that.
Subcommand AddInspectCommand(CLI::App& app) {
    auto options = std::make_shared<InspectOptions>();
    CLI::App* inspect = app.add_subcommand(
        "inspect", "Print the size, a block, a column or a chunk's meshes of a world file as JSON");
    inspect->add_option("FILE", options->file, "A world file: a save (.dat) or a packed world")
        ->required();
    // Exactly one question per run, which Query relies on when it falls through to info.
    inspect->require_subcommand(1);

    options->info = inspect->add_subcommand(
        "info", "The world's size, the file's length and the bytes of block data it lacks");
    options->block = inspect->add_subcommand("block", "The block at X Y Z, as the game reads it");
    options->block->add_option("X", options->x)->required();
    options->block->add_option("Y", options->y)->required();
    options->block->add_option("Z", options->z)->required();
    options->column = inspect->add_subcommand("column", "The blocks at X Z from y = 0 upward");
    options->column->add_option("X", options->x)->required();
    options->column->add_option("Z", options->z)->required();
    // Hands over the mesh options by reference, because RunInspect tests their command pointer on
    // each run, whichever subcommand was chosen.
    AddInspectMesh(*inspect, options->mesh);

    return {inspect, [options] { return RunInspect(*options); }};
}

}  // namespace Tarrowind
