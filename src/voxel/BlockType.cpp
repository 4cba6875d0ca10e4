/*
 * Translates block type numbers to names and back, and tells which of the 256 byte values are
 * assigned. One table of type and name rows feeds two arrays computed at compile time: names
 * indexed by byte value, and the types packed in numeric order. Lookups by number index the first
 * array, while parsing a name scans the table itself. It is all constant data, so the functions
 * need no set-up and no order of calls.
 */
#include "voxel/BlockType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>

namespace VoxelEngine {
namespace {

// One row of the table: a type with the name that is both returned for it and matched when
// parsing.
struct BlockTypeEntry {
    BlockType type;
    // Must not be empty, because an empty name marks a number as unassigned in NamesByValue. The
    // views refer to string literals, so they stay valid for the whole run.
    std::string_view name;
};

// The one list of names; everything else here is derived from it. Kept in numeric order.
constexpr std::array BlockTypeTable{
    BlockTypeEntry{BlockType::Dirt, "Dirt"},
    BlockTypeEntry{BlockType::Grass, "Grass"},
    BlockTypeEntry{BlockType::Stone, "Stone"},
    BlockTypeEntry{BlockType::Lava, "Lava"},
    BlockTypeEntry{BlockType::Wood, "Wood"},
    BlockTypeEntry{BlockType::WoodPlank, "WoodPlank"},
    BlockTypeEntry{BlockType::Brick, "Brick"},
    BlockTypeEntry{BlockType::Foliage, "Foliage"},
    BlockTypeEntry{BlockType::LightGreenFoliage, "LightGreenFoliage"},
    BlockTypeEntry{BlockType::BlueFoliage, "BlueFoliage"},
    BlockTypeEntry{BlockType::RedFoliage, "RedFoliage"},
    BlockTypeEntry{BlockType::HardStone, "HardStone"},
    BlockTypeEntry{BlockType::GrayBrick, "GrayBrick"},
    BlockTypeEntry{BlockType::Sand, "Sand"},
    BlockTypeEntry{BlockType::DarkWoodPlank, "DarkWoodPlank"},
    BlockTypeEntry{BlockType::Glass, "Glass"},
    BlockTypeEntry{BlockType::Bush, "Bush"},
    BlockTypeEntry{BlockType::HalfTopBrick, "HalfTopBrick"},
    BlockTypeEntry{BlockType::HalfBottomBrick, "HalfBottomBrick"},
    BlockTypeEntry{BlockType::HalfTopGrayBrick, "HalfTopGrayBrick"},
    BlockTypeEntry{BlockType::HalfBottomGrayBrick, "HalfBottomGrayBrick"},
    BlockTypeEntry{BlockType::MixedBrickAndGrayBrick, "MixedBrickAndGrayBrick"},
    BlockTypeEntry{BlockType::MixedGrayBrickAndBrick, "MixedGrayBrickAndBrick"},
    BlockTypeEntry{BlockType::Red, "Red"},
    BlockTypeEntry{BlockType::Orange, "Orange"},
    BlockTypeEntry{BlockType::Yellow, "Yellow"},
    BlockTypeEntry{BlockType::Green, "Green"},
    BlockTypeEntry{BlockType::Blue, "Blue"},
    BlockTypeEntry{BlockType::Purple, "Purple"},
    BlockTypeEntry{BlockType::Pink, "Pink"},
    BlockTypeEntry{BlockType::White, "White"},
    BlockTypeEntry{BlockType::Black, "Black"},
    BlockTypeEntry{BlockType::Gray, "Gray"},
    BlockTypeEntry{BlockType::ModelFill, "ModelFill"},
    BlockTypeEntry{BlockType::DoorXEast, "DoorXEast"},
    BlockTypeEntry{BlockType::DoorXWest, "DoorXWest"},
    BlockTypeEntry{BlockType::DoorZNorth, "DoorZNorth"},
    BlockTypeEntry{BlockType::DoorZSouth, "DoorZSouth"},
    BlockTypeEntry{BlockType::MedievalDoorXEast, "MedievalDoorXEast"},
    BlockTypeEntry{BlockType::MedievalDoorXWest, "MedievalDoorXWest"},
    BlockTypeEntry{BlockType::MedievalDoorZNorth, "MedievalDoorZNorth"},
    BlockTypeEntry{BlockType::MedievalDoorZSouth, "MedievalDoorZSouth"},
    BlockTypeEntry{BlockType::WindowXEast, "WindowXEast"},
    BlockTypeEntry{BlockType::WindowXWest, "WindowXWest"},
    BlockTypeEntry{BlockType::WindowZNorth, "WindowZNorth"},
    BlockTypeEntry{BlockType::WindowZSouth, "WindowZSouth"},
    BlockTypeEntry{BlockType::TableXEast, "TableXEast"},
    BlockTypeEntry{BlockType::TableXWest, "TableXWest"},
    BlockTypeEntry{BlockType::TableZNorth, "TableZNorth"},
    BlockTypeEntry{BlockType::TableZSouth, "TableZSouth"},
    BlockTypeEntry{BlockType::ChairXEast, "ChairXEast"},
    BlockTypeEntry{BlockType::ChairXWest, "ChairXWest"},
    BlockTypeEntry{BlockType::ChairZNorth, "ChairZNorth"},
    BlockTypeEntry{BlockType::ChairZSouth, "ChairZSouth"},
    BlockTypeEntry{BlockType::BedXEast, "BedXEast"},
    BlockTypeEntry{BlockType::BedXWest, "BedXWest"},
    BlockTypeEntry{BlockType::BedZNorth, "BedZNorth"},
    BlockTypeEntry{BlockType::BedZSouth, "BedZSouth"},
    BlockTypeEntry{BlockType::Vase1X, "Vase1X"},
    BlockTypeEntry{BlockType::Vase1Z, "Vase1Z"},
    BlockTypeEntry{BlockType::Vase2X, "Vase2X"},
    BlockTypeEntry{BlockType::Vase2Z, "Vase2Z"},
    BlockTypeEntry{BlockType::Vase3X, "Vase3X"},
    BlockTypeEntry{BlockType::Vase3Z, "Vase3Z"},
    BlockTypeEntry{BlockType::MetalDoorXEast, "MetalDoorXEast"},
    BlockTypeEntry{BlockType::MetalDoorXWest, "MetalDoorXWest"},
    BlockTypeEntry{BlockType::MetalDoorZNorth, "MetalDoorZNorth"},
    BlockTypeEntry{BlockType::MetalDoorZSouth, "MetalDoorZSouth"},
    BlockTypeEntry{BlockType::MedievalWindowXEast, "MedievalWindowXEast"},
    BlockTypeEntry{BlockType::MedievalWindowXWest, "MedievalWindowXWest"},
    BlockTypeEntry{BlockType::MedievalWindowZNorth, "MedievalWindowZNorth"},
    BlockTypeEntry{BlockType::MedievalWindowZSouth, "MedievalWindowZSouth"},
    BlockTypeEntry{BlockType::Lamp, "Lamp"},
    BlockTypeEntry{BlockType::Water, "Water"},
    BlockTypeEntry{BlockType::Light, "Light"},
    BlockTypeEntry{BlockType::Air, "Air"},
    BlockTypeEntry{BlockType::Height, "Height"},
    BlockTypeEntry{BlockType::WorldBound, "WorldBound"},
    BlockTypeEntry{BlockType::Unknown, "Unknown"},
};

// One slot for each value a std::uint8_t can hold, so a byte used as an index needs no range
// check.
constexpr std::size_t ValueCount = 256;

// Searches for the first neighbouring pair whose numbers do not rise; reaching the end means there
// is none. The >= catches duplicates too: Bush (16) before HalfTopBrick (80) passes, but a second
// row with 16 would end the search early.
constexpr bool IsStrictlyAscending() {
    return std::ranges::adjacent_find(BlockTypeTable, [](const auto& a, const auto& b) {
               return a.type >= b.type;
           }) == BlockTypeTable.end();
}

// 17 values in 0..16, 6 in 80..85, 49 in 100..148 and 7 in 249..255. A new enumerator needs a row
// above and a new count here.
static_assert(BlockTypeTable.size() == 79);
// AssignedTypes copies the rows as they stand, so a misplaced row would break the numeric order
// promised by AllBlockTypes.
static_assert(IsStrictlyAscending());

// Slots without a row keep a default, empty view: index 2 holds "Stone", index 17 stays empty.
constexpr auto NamesByValue = [] {
    std::array<std::string_view, ValueCount> names{};
    for (const auto& entry : BlockTypeTable) {
        names[static_cast<std::uint8_t>(entry.type)] = entry.name;
    }
    return names;
}();

// The type column alone, in row order, so that callers can be given a contiguous span of types.
constexpr auto AssignedTypes = [] {
    std::array<BlockType, BlockTypeTable.size()> types{};
    std::ranges::transform(BlockTypeTable, types.begin(), &BlockTypeEntry::type);
    return types;
}();

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Both lengths are known, so views of different length compare unequal: "Light" does not match
    // "LightGreenFoliage". The lambda takes unsigned char because std::tolower is undefined for
    // negative values other than EOF.
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::string_view BlockTypeName(BlockType type) {
    return NamesByValue[static_cast<std::uint8_t>(type)];
}

// The input is not trimmed: "STONE" gives Stone, while " stone" and an empty name match no row and
// give nullopt.
std::optional<BlockType> ParseBlockType(std::string_view name) {
    const auto entry = std::ranges::find_if(
        BlockTypeTable, [name](const auto& e) { return EqualsIgnoringCase(e.name, name); });
    if (entry == BlockTypeTable.end()) {
        return std::nullopt;
    }
    return entry->type;
}

// True for 16 and false for 17; 255 is assigned as well, since Unknown has its own row.
bool IsAssigned(std::uint8_t value) {
    return !NamesByValue[value].empty();
}

// The span views static data, so callers may keep it. Air, WorldBound and Unknown are included.
std::span<const BlockType> AllBlockTypes() {
    return AssignedTypes;
}

}  // namespace VoxelEngine
