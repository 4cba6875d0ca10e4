/*
 * Condenses the block rules and face culling choices into one small record per block type. The
 * table is computed at compile time by running Make on each of the 256 byte values, so Of only
 * indexes it and no type byte can fall outside. The static helpers apply the same rules that fill
 * the table.
 */
#pragma once

#include <array>
#include <cstdint>

#include "render/FaceCulling.h"
#include "voxel/BlockRules.h"
#include "voxel/BlockType.h"
#include "voxel/BlockVolume.h"

namespace VoxelEngine {

// What a chunk build asks of a block type, answered by one lookup.
struct BlockMeshTraits {
    static constexpr int OpaqueList = 0;
    static constexpr int WaterList = 1;
    static constexpr int CutoutList = 2;
    // ListOf never returns this one; it is for the extra copies of cutout cubes.
    static constexpr int CollisionOnlyList = 3;

    // The other fields are filled in even where this is false.
    bool meshed = false;
    bool foliage = false;
    bool cutoutCube = false;  // Glass and Bush: cutout list, collision-only copies
    bool glass = false;
    bool smooth = false;    // smoothed while smooth light is on
    std::uint8_t row = 0;   // FaceCulling::Row
    std::uint8_t list = 0;  // the index list of its quads
    BlockVolume volume = BlockVolume::Full;
    // The face a half block draws whatever lies beyond it, as a bit of the face mask.
    std::uint8_t alwaysDrawn = 0;

    static const BlockMeshTraits& Of(BlockType type) {
        return _table[static_cast<std::uint8_t>(type)];
    }

    static constexpr bool IsFoliage(BlockType type) {
        return BlockRules::IsAsteriskTranslucentBlock(type);
    }
    static constexpr bool IsCutoutCube(BlockType type) {
        return BlockRules::IsCutoutCollisionBlock(type);
    }
    // Foliage and cutout cubes are tested first; of the rest, only Water leaves the opaque list.
    static constexpr int ListOf(BlockType type) {
        if (IsFoliage(type) || IsCutoutCube(type)) {
            return CutoutList;
        }
        return type == BlockType::Water ? WaterList : OpaqueList;
    }

private:
    static constexpr int TypeCount = 256;

    static constexpr BlockMeshTraits Make(BlockType type) {
        BlockMeshTraits traits;
        traits.meshed = BlockRules::ShouldRender(type);
        traits.foliage = IsFoliage(type);
        traits.cutoutCube = IsCutoutCube(type);
        traits.glass = type == BlockType::Glass;
        traits.smooth = type != BlockType::Lamp && type != BlockType::Light &&
                        type != BlockType::Lava && type != BlockType::Glass;
        traits.row = static_cast<std::uint8_t>(
            FaceCulling::Row(traits.cutoutCube, traits.glass, type == BlockType::Water));
        traits.list = static_cast<std::uint8_t>(ListOf(type));
        traits.volume = BlockRules::Volume(type);
        // Only some volumes have such a face. One with the value 3 sets bit 3, giving 8; without a
        // face the mask stays 0.
        if (const auto face = FaceCulling::AlwaysDrawnFace(traits.volume)) {
            traits.alwaysDrawn = static_cast<std::uint8_t>(1u << static_cast<int>(*face));
        }
        return traits;
    }

    static constexpr std::array<BlockMeshTraits, TypeCount> MakeTable() {
        std::array<BlockMeshTraits, TypeCount> table{};
        // Covers values that name no block type too, so that any byte has an entry.
        for (int value = 0; value < TypeCount; ++value) {
            table[value] = Make(static_cast<BlockType>(value));
        }
        return table;
    }

    static const std::array<BlockMeshTraits, TypeCount> _table;
};

// Defined outside the class because the array needs BlockMeshTraits to be a complete type, and
// Make and MakeTable can run at compile time only once the class is closed.
inline constexpr std::array<BlockMeshTraits, BlockMeshTraits::TypeCount> BlockMeshTraits::_table =
    BlockMeshTraits::MakeTable();

}  // namespace VoxelEngine
