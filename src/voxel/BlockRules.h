#pragma once

#include <cstdint>

#include "voxel/BlockType.h"
#include "voxel/BlockVolume.h"

namespace VoxelEngine {

// Which list of the block bar a type belongs to.
enum class BlockGroup { BaseBlock = 0, Furniture = 1 };

// The fixed rules over type values. Each is a comparison on the byte, so the mesh and collider
// builders can call them per face; numbers that name no type follow the same ranges.
namespace BlockRules {

constexpr std::uint8_t FirstHalfBlock = 80;
constexpr std::uint8_t LastHalfBlock = 85;
constexpr std::uint8_t FirstModelBlock = 110;
constexpr std::uint8_t FirstSpecialBlock = 249;

constexpr std::uint8_t Value(BlockType type) {
    return static_cast<std::uint8_t>(type);
}

constexpr bool IsFurnitureValue(std::uint8_t value) {
    return value > FirstModelBlock && value < FirstSpecialBlock;
}

// Unknown, Lamp and Light are solid.
constexpr bool IsSolid(BlockType type) {
    return type != BlockType::Water && type != BlockType::Air && type != BlockType::Height &&
           type != BlockType::WorldBound;
}

// Drawn by the chunk mesh: everything but ModelFill, furniture and empty space.
constexpr bool ShouldRender(BlockType type) {
    return Value(type) < FirstModelBlock || type == BlockType::Lamp || type == BlockType::Water ||
           type == BlockType::Light || type == BlockType::Unknown;
}

// Exactly these ten: of the medieval doors only XWest, of the medieval windows not XWest.
constexpr bool IsTranslucent(BlockType type) {
    switch (type) {
        case BlockType::Glass:
        case BlockType::MedievalDoorXWest:
        case BlockType::WindowXEast:
        case BlockType::WindowXWest:
        case BlockType::WindowZNorth:
        case BlockType::WindowZSouth:
        case BlockType::MedievalWindowXEast:
        case BlockType::MedievalWindowZNorth:
        case BlockType::MedievalWindowZSouth:
        case BlockType::Water:
            return true;
        default:
            return false;
    }
}

// The four foliages.
constexpr bool IsAsteriskTranslucentBlock(BlockType type) {
    return type >= BlockType::Foliage && type <= BlockType::RedFoliage;
}
constexpr bool IsCollapsedBlock(BlockType type) {
    return IsAsteriskTranslucentBlock(type);
}
constexpr bool IsAsteriskTranslucent(BlockType type) {
    return IsAsteriskTranslucentBlock(type);
}

constexpr bool IsCutoutCollisionBlock(BlockType type) {
    return type == BlockType::Glass || type == BlockType::Bush;
}

constexpr bool IsCutout(BlockType type) {
    return IsAsteriskTranslucentBlock(type) || IsCutoutCollisionBlock(type);
}

// ModelFill and furniture.
constexpr bool IsSemiTranslucentBlock(BlockType type) {
    return Value(type) >= FirstModelBlock && Value(type) < FirstSpecialBlock;
}

constexpr bool IsLightBlock(BlockType type) {
    return type == BlockType::Lamp || type == BlockType::Light;
}

// Lava glows too, but is no light block of the sky-light pass.
constexpr bool IsLight(BlockType type) {
    return type == BlockType::Lava || IsLightBlock(type);
}

// Callers test it before destroying; Destroy itself does not refuse these.
constexpr bool Indestructible(BlockType type) {
    return type == BlockType::Lava || type == BlockType::HardStone;
}

// The four halves and the two mixed blocks.
constexpr bool IsHalfBlock(BlockType type) {
    return Value(type) >= FirstHalfBlock && Value(type) <= LastHalfBlock;
}

// Furniture: shown only as a model, never by the chunk mesh.
constexpr bool Is3DModelOnly(BlockType type) {
    return IsFurnitureValue(Value(type));
}

constexpr bool IsBottomPart(BlockType type) {
    return type == BlockType::HalfBottomBrick || type == BlockType::HalfBottomGrayBrick;
}

constexpr bool IsTopPart(BlockType type) {
    return type == BlockType::HalfTopBrick || type == BlockType::HalfTopGrayBrick;
}

// A cell that a placed block may take: water or empty space (outside the world included).
constexpr bool IsReplaceable(BlockType type) {
    return type == BlockType::Water || type == BlockType::Air || type == BlockType::Height ||
           type == BlockType::WorldBound;
}

// A cell that the footprint of a model may take; outside the world is no room.
constexpr bool IsRoomForModel(BlockType type) {
    return type == BlockType::Water || type == BlockType::Air || type == BlockType::Height;
}

// The mixed blocks are full.
constexpr BlockVolume Volume(BlockType type) {
    if (IsTopPart(type)) {
        return BlockVolume::HalfTop;
    }
    return IsBottomPart(type) ? BlockVolume::HalfBottom : BlockVolume::Full;
}

// ModelFill is a base block.
constexpr BlockGroup BlockGroupForType(BlockType type) {
    return Is3DModelOnly(type) ? BlockGroup::Furniture : BlockGroup::BaseBlock;
}

// 80 <-> 81, 82 <-> 83; Unknown for any other type.
constexpr BlockType GetHalfCounterPart(BlockType halfType) {
    switch (halfType) {
        case BlockType::HalfTopBrick:
            return BlockType::HalfBottomBrick;
        case BlockType::HalfBottomBrick:
            return BlockType::HalfTopBrick;
        case BlockType::HalfTopGrayBrick:
            return BlockType::HalfBottomGrayBrick;
        case BlockType::HalfBottomGrayBrick:
            return BlockType::HalfTopGrayBrick;
        default:
            return BlockType::Unknown;
    }
}

// The half of the same material that fills the given part; Unknown for Full or a non-half.
constexpr BlockType GetHalfPartByVolume(BlockType halfType, BlockVolume volume) {
    const bool brick =
        halfType == BlockType::HalfTopBrick || halfType == BlockType::HalfBottomBrick;
    const bool grayBrick =
        halfType == BlockType::HalfTopGrayBrick || halfType == BlockType::HalfBottomGrayBrick;
    if ((!brick && !grayBrick) || volume == BlockVolume::Full) {
        return BlockType::Unknown;
    }
    if (volume == BlockVolume::HalfTop) {
        return brick ? BlockType::HalfTopBrick : BlockType::HalfTopGrayBrick;
    }
    return brick ? BlockType::HalfBottomBrick : BlockType::HalfBottomGrayBrick;
}

// The block a cell holding `existing` becomes when `placed` arrives: a bottom and a top half
// join (either may be the one already there); any other pair gives `placed`.
constexpr BlockType GetMixedBlock(BlockType existing, BlockType placed) {
    const BlockType bottom = IsBottomPart(existing) ? existing : placed;
    const BlockType top = IsTopPart(placed) ? placed : existing;
    if (!IsBottomPart(bottom) || !IsTopPart(top)) {
        return placed;
    }
    const bool brickBelow = bottom == BlockType::HalfBottomBrick;
    const bool brickAbove = top == BlockType::HalfTopBrick;
    if (brickBelow) {
        return brickAbove ? BlockType::Brick : BlockType::MixedBrickAndGrayBrick;
    }
    return brickAbove ? BlockType::MixedGrayBrickAndBrick : BlockType::GrayBrick;
}

}  // namespace BlockRules
}  // namespace VoxelEngine
