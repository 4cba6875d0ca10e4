#pragma once

#include <array>
#include <cstdint>

#include "voxel/Block.h"
#include "voxel/BlockRules.h"

namespace VoxelEngine {

// What the light flood asks of a block, one table lookup per type value.
namespace FloodRules {

// Lost on every step after the first.
constexpr int Loss = 51;
// The flood never writes less; a step that would is where it ends.
constexpr int MinLight = 52;
// The most a step can give: the first step hands on at most full light.
constexpr int MaxStepLight = Block::MaxLight - Loss;

constexpr bool IsFoliage(BlockType type) {
    return BlockRules::IsAsteriskTranslucentBlock(type);
}

// The foliages, Glass, ModelFill and the model types 110..248, Water, Air, Height;
// WorldBound stops the flood.
constexpr bool IsPassable(BlockType type) {
    const auto value = BlockRules::Value(type);
    return IsFoliage(type) || type == BlockType::Glass ||
           (value >= BlockRules::FirstModelBlock && value < BlockRules::FirstSpecialBlock) ||
           type == BlockType::Water || type == BlockType::Air || type == BlockType::Height;
}

struct Rule {
    bool passable;
    std::uint8_t downShift;  // 1 below foliage: it halves the light handed down
};

inline constexpr auto Rules = [] {
    std::array<Rule, 256> table{};
    for (int value = 0; value < 256; ++value) {
        const auto type = static_cast<BlockType>(value);
        table[value] = {IsPassable(type), static_cast<std::uint8_t>(IsFoliage(type) ? 1 : 0)};
    }
    return table;
}();

inline bool Passes(const Block& block) {
    return Rules[block.ByteType()].passable;
}

// The light a step hands downward: the block's light, halved below foliage. A step into the
// block lights it only when it brings more than this.
inline int HandedDown(const Block& block) {
    return block.Light() >> Rules[block.ByteType()].downShift;
}

// Some step could still light it. While a flood runs this only turns false: light rises on
// every block but foliage, and foliage stays a candidate whatever its light.
inline bool CanTakeLight(const Block& block) {
    const Rule rule = Rules[block.ByteType()];
    return rule.passable & ((block.Light() >> rule.downShift) < MaxStepLight);
}

}  // namespace FloodRules
}  // namespace VoxelEngine
