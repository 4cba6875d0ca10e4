#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace VoxelEngine {

// One byte per block in the world bytes and in every world file: the numbers must never change.
// Unassigned numbers: 17..79, 86..99, 149..248.
enum class BlockType : std::uint8_t {
    Dirt = 0,
    Grass = 1,
    Stone = 2,
    Lava = 3,
    Wood = 4,
    WoodPlank = 5,
    Brick = 6,
    Foliage = 7,
    LightGreenFoliage = 8,
    BlueFoliage = 9,
    RedFoliage = 10,
    HardStone = 11,
    GrayBrick = 12,
    Sand = 13,
    DarkWoodPlank = 14,
    Glass = 15,
    Bush = 16,

    HalfTopBrick = 80,
    HalfBottomBrick = 81,
    HalfTopGrayBrick = 82,
    HalfBottomGrayBrick = 83,
    MixedBrickAndGrayBrick = 84,  // brick below, gray brick above
    MixedGrayBrickAndBrick = 85,  // gray brick below, brick above

    Red = 100,
    Orange = 101,
    Yellow = 102,
    Green = 103,
    Blue = 104,
    Purple = 105,
    Pink = 106,
    White = 107,
    Black = 108,
    Gray = 109,

    ModelFill = 110,

    DoorXEast = 111,
    DoorXWest = 112,
    DoorZNorth = 113,
    DoorZSouth = 114,
    MedievalDoorXEast = 115,
    MedievalDoorXWest = 116,
    MedievalDoorZNorth = 117,
    MedievalDoorZSouth = 118,
    WindowXEast = 119,
    WindowXWest = 120,
    WindowZNorth = 121,
    WindowZSouth = 122,
    TableXEast = 123,
    TableXWest = 124,
    TableZNorth = 125,
    TableZSouth = 126,
    ChairXEast = 127,
    ChairXWest = 128,
    ChairZNorth = 129,
    ChairZSouth = 130,
    BedXEast = 131,
    BedXWest = 132,
    BedZNorth = 133,
    BedZSouth = 134,
    Vase1X = 135,
    Vase1Z = 136,
    Vase2X = 137,
    Vase2Z = 138,
    Vase3X = 139,
    Vase3Z = 140,
    MetalDoorXEast = 141,
    MetalDoorXWest = 142,
    MetalDoorZNorth = 143,
    MetalDoorZSouth = 144,
    MedievalWindowXEast = 145,
    MedievalWindowXWest = 146,
    MedievalWindowZNorth = 147,
    MedievalWindowZSouth = 148,

    Lamp = 249,
    Water = 250,
    Light = 251,
    Air = 252,
    Height = 253,
    WorldBound = 254,
    Unknown = 255,
};

// The enumerator's name ("Stone"); empty for a number that names no block type.
std::string_view BlockTypeName(BlockType type);

// The type whose name matches exactly, ignoring letter case.
std::optional<BlockType> ParseBlockType(std::string_view name);

bool IsAssigned(std::uint8_t value);

// Every assigned value, in numeric order.
std::span<const BlockType> AllBlockTypes();

}  // namespace VoxelEngine
