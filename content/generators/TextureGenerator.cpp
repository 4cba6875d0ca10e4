// tarrowind_texgen: draws the block atlas, the debris sheet, the block icons of a block selection,
// the catalogue's world icons and the on-screen controls as PNG files. The same inputs give the
// same bytes.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "ControlPainter.h"
#include "IconPainter.h"
#include "SheetPainter.h"
#include "WorldIconPainter.h"
#include "voxel/BlockRules.h"
#include "voxel/BlockType.h"

namespace Tarrowind::Content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using VoxelEngine::BlockType;

// Atlas coordinates run from 0 to 1 across the sheet, so with 8 tiles to a side one tile spans
// 0.125.
constexpr float TileUnit = 1.0f / AtlasTiles;

// Atlas tile numbers, as taken by AtlasTile, for the two kinds of face an icon shows.
struct FaceTiles {
    int top = 0;
    int side = 0;
};

// Both failures name the path: an unopened file gets its own message, and a parse error is
// rethrown with the path in front, since the JSON library's message doesn't know which file it
// came from.
json ReadJson(const fs::path& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error(fmt::format("cannot read {}", path.string()));
    }
    try {
        return json::parse(file);
    } catch (const json::exception& e) {
        throw std::runtime_error(fmt::format("{}: {}", path.string(), e.what()));
    }
}

// An unknown name throws instead of being skipped, so a misspelt list entry stops the run.
BlockType TypeNamed(const std::string& name) {
    const auto type = VoxelEngine::ParseBlockType(name);
    if (!type) {
        throw std::runtime_error(fmt::format("\"{}\" names no block type", name));
    }
    return *type;
}

// The tile whose lower-left corner is the atlas coordinate [u, v]; it must be drawn.
int TileAt(const json& uv, const std::string& owner) {
    // Rounding to the nearest tile absorbs small float errors in the stored coordinates. [0.25,
    // 0.75] gives column 2.
    const int column = int(std::lround(uv.at(0).get<float>() / TileUnit));
    // v grows upwards while rows count from the top, so the row is measured down from 0.875, the v
    // of the top row's lower edge. A v of 0.75 gives (0.875 - 0.75) / 0.125 = row 1, and with
    // column 2 that is tile 10.
    const int row = int(std::lround((1.0f - TileUnit - uv.at(1).get<float>()) / TileUnit));
    const int tile = row * AtlasTiles + column;
    // Column and row are checked separately because a column of 8 in row 0 would otherwise pass as
    // tile 8, the first tile of row 1. AtlasTile is asked last, so it only sees numbers from 0 to
    // 63.
    if (column < 0 || column >= AtlasTiles || row < 0 || row >= AtlasTiles || !AtlasTile(tile)) {
        throw std::runtime_error(
            fmt::format("{} names tile {}, which the atlas leaves free", owner, tile));
    }
    return tile;
}

// The tile a record field names, when the record has the field.
std::optional<int> TileOf(const json& record, const char* field, const std::string& owner) {
    // The test must come first: operator[] on a const json object requires the key to exist.
    if (!record.contains(field)) {
        return std::nullopt;
    }
    // The owner passed on is the block's name and the field joined by a dot, so an error points at
    // the exact entry.
    return TileAt(record[field], owner + "." + field);
}

// The top and side tiles of every block type of the list; checks every tile the list names.
std::map<BlockType, FaceTiles> ReadBlockTiles(const json& list) {
    std::map<BlockType, FaceTiles> tiles;
    for (const json& item : list.at("_list")) {
        const std::string name = item.at("_type").get<std::string>();
        const json& record = item.at("_blockBase");
        // Checked only: icons show the top and the sides.
        TileOf(record, "_textureBottomUV", name);
        TileOf(record, "_textureUV", name);
        // A block without a top or side field falls back to tile 0 for that face. If a type is
        // listed twice, the later entry replaces the earlier one.
        tiles[TypeNamed(name)] = {TileOf(record, "_textureTopUV", name).value_or(0),
                                  TileOf(record, "_textureSideUV", name).value_or(0)};
    }
    return tiles;
}

// Finds the model shape by ranges of enum values, both ends included. This depends on the
// declaration order in BlockType: every orientation of a family must lie between its first and
// last entry, and a type inserted there takes on that family's shape. A type outside all ranges
// throws, so a new model-only block needs a row here before it can have an icon.
FurnitureShape FurnitureShapeOf(BlockType type) {
    struct Family {
        BlockType first;
        BlockType last;
        FurnitureShape shape;
    };
    constexpr Family Families[] = {
        {BlockType::DoorXEast, BlockType::DoorZSouth, FurnitureShape::Door},
        {BlockType::MedievalDoorXEast, BlockType::MedievalDoorZSouth, FurnitureShape::MedievalDoor},
        {BlockType::WindowXEast, BlockType::WindowZSouth, FurnitureShape::Window},
        {BlockType::TableXEast, BlockType::TableZSouth, FurnitureShape::Table},
        {BlockType::ChairXEast, BlockType::ChairZSouth, FurnitureShape::Chair},
        {BlockType::BedXEast, BlockType::BedZSouth, FurnitureShape::Bed},
        {BlockType::Vase1X, BlockType::Vase1Z, FurnitureShape::Vase1},
        {BlockType::Vase2X, BlockType::Vase2Z, FurnitureShape::Vase2},
        {BlockType::Vase3X, BlockType::Vase3Z, FurnitureShape::Vase3},
        {BlockType::MetalDoorXEast, BlockType::MetalDoorZSouth, FurnitureShape::MetalDoor},
        {BlockType::MedievalWindowXEast, BlockType::MedievalWindowZSouth,
         FurnitureShape::MedievalWindow},
    };
    for (const Family& family : Families) {
        if (type >= family.first && type <= family.last) {
            return family.shape;
        }
    }
    throw std::runtime_error(fmt::format("{} is no furniture", VoxelEngine::BlockTypeName(type)));
}

// Picks one of three icon styles by block rule. Model-only types are handled first because they
// are drawn from a furniture shape and need no tiles; the others must appear in the block list.
Canvas PaintBlockIcon(BlockType type, const std::map<BlockType, FaceTiles>& tiles) {
    if (VoxelEngine::BlockRules::Is3DModelOnly(type)) {
        return PaintFurnitureIcon(FurnitureShapeOf(type));
    }
    const auto faces = tiles.find(type);
    if (faces == tiles.end()) {
        throw std::runtime_error(
            fmt::format("the block list has no tiles for {}", VoxelEngine::BlockTypeName(type)));
    }
    // The dereference relies on TileAt having refused free tiles when the list was read, and on
    // tile 0 being drawn, since that is the fallback for an absent field.
    const Canvas top = PaintTile(*AtlasTile(faces->second.top));
    const Canvas side = PaintTile(*AtlasTile(faces->second.side));
    // These blocks use the side tile alone; the top tile plays no part in their icon.
    if (VoxelEngine::BlockRules::IsAsteriskTranslucent(type)) {
        return PaintSpriteIcon(side);
    }
    // Unknown means that the type has no half counterpart; any other answer passes 0.5 instead of
    // 1 to the cube painter.
    const bool half = VoxelEngine::BlockRules::GetHalfCounterPart(type) != BlockType::Unknown;
    return PaintCubeIcon(top, side, half ? 0.5f : 1.0f);
}

// Takes the first three array elements as red, green and blue and makes the colour opaque. A
// shorter array throws.
Platform::Color32 ColorOf(const json& rgb) {
    return {rgb.at(0).get<std::uint8_t>(), rgb.at(1).get<std::uint8_t>(),
            rgb.at(2).get<std::uint8_t>(), 255};
}

// Seed and shape are required; each other setting keeps the default of a fresh WorldIconStyle when
// the entry leaves it out.
WorldIconStyle ReadWorldIconStyle(const json& entry) {
    static const std::map<std::string, WorldIconStyle::Shape> shapes = {
        {"flat", WorldIconStyle::Shape::Flat},
        {"hills", WorldIconStyle::Shape::Hills},
        {"island", WorldIconStyle::Shape::Island}};
    WorldIconStyle style;
    style.seed = entry.at("seed").get<std::uint32_t>();
    // An unknown shape name makes the map's at() throw, which ends the run.
    style.shape = shapes.at(entry.at("shape").get<std::string>());
    style.ground = entry.value("ground", style.ground);
    style.hills = entry.value("hills", style.hills);
    style.water = entry.value("water", style.water);
    style.sky = entry.contains("sky") ? ColorOf(entry["sky"]) : style.sky;
    style.horizon = entry.contains("horizon") ? ColorOf(entry["horizon"]) : style.horizon;
    style.grass = entry.contains("grass") ? ColorOf(entry["grass"]) : style.grass;
    style.soil = entry.contains("soil") ? ColorOf(entry["soil"]) : style.soil;
    return style;
}

// The name comes straight from the JSON lists and gets its extension here, so names must differ
// across all outputs: entries sharing one are written to the same path.
void Write(const fs::path& folder, const std::string& name, const Canvas& canvas) {
    Platform::WritePng(folder / (name + ".png"), canvas.ToImage());
}

ControlShape ControlShapeNamed(const std::string& name) {
    const auto shape = ParseControlShape(name);
    if (!shape) {
        throw std::runtime_error(fmt::format("\"{}\" names no control picture", name));
    }
    return *shape;
}

struct Options {
    fs::path blockList;
    fs::path blockSelection;
    fs::path worldIcons;
    fs::path controlImages;
    fs::path out;
};

// The block list is read and checked before the first image is written, because the block icons
// need its tiles. The other lists are read in turn between the writes, so an error in a later one
// leaves the earlier PNG files in the folder.
void Generate(const Options& options) {
    const std::map<BlockType, FaceTiles> tiles = ReadBlockTiles(ReadJson(options.blockList));
    Write(options.out, "BlockAtlas", PaintAtlas());
    Write(options.out, "BlockDebris", PaintDebrisSheet());
    // The parsed document is held in a named variable because at() returns a reference into it;
    // looping directly over a temporary's at() would leave that reference dangling.
    const json selection = ReadJson(options.blockSelection);
    for (const json& item : selection.at("_listOfItems")) {
        const BlockType type = TypeNamed(item.at("_type").get<std::string>());
        Write(options.out, item.at("_icon").get<std::string>(), PaintBlockIcon(type, tiles));
    }
    const json worldIcons = ReadJson(options.worldIcons);
    for (const json& entry : worldIcons.at("icons")) {
        Write(options.out, entry.at("name").get<std::string>(),
              PaintWorldIcon(ReadWorldIconStyle(entry)));
    }
    const json controls = ReadJson(options.controlImages);
    for (const json& entry : controls.at("images")) {
        Write(options.out, entry.at("name").get<std::string>(),
              PaintControl(ControlShapeNamed(entry.at("shape").get<std::string>())));
    }
}

}  // namespace
}  // namespace Tarrowind::Content

int main(int argc, char** argv) {
    Tarrowind::Content::Options options;
    CLI::App app(
        "Draws the block atlas, the debris sheet, block and world icons and controls as PNG");
    app.add_option("--block-list", options.blockList, "The block list JSON (atlas tiles)")
        ->required();
    app.add_option("--block-selection", options.blockSelection,
                   "The block selection JSON (one icon per item)")
        ->required();
    app.add_option("--world-icons", options.worldIcons, "The world icon styles JSON")->required();
    app.add_option("--control-images", options.controlImages,
                   "The on-screen control pictures JSON (name and shape of each)")
        ->required();
    app.add_option("--out", options.out, "The folder to write the PNG files into")->required();
    // On bad arguments or a help request this macro prints the message and returns from main, so
    // nothing below runs.
    CLI11_PARSE(app, argc, argv);
    try {
        // Creates missing parent folders too and accepts a folder that already exists.
        std::filesystem::create_directories(options.out);
        // Exceptions from reading, checking and painting all arrive here and become one line on
        // stderr and exit code 1, which lets a build step notice the failure.
        Tarrowind::Content::Generate(options);
    } catch (const std::exception& e) {
        fmt::print(stderr, "tarrowind_texgen: {}\n", e.what());
        return 1;
    }
    return 0;
}
