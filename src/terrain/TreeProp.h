#pragma once

#include <array>

#include "terrain/VoxelProp.h"
#include "voxel/BlockType.h"

namespace VoxelEngine {

class Block;

// Trees on grass: one candidate in 30 is taken; each becomes a Wood trunk of 7 to 10 blocks
// with a crown of foliage that only replaces Air and Height. Uses Platform::Random, so trees
// do not repeat between runs. The candidates stay after drawing.
class TreeProp : public VoxelProp {
public:
    // The chance of a crown cell outside the inner 3 x 3 x 3, by Manhattan distance - 2.
    static constexpr std::array<float, 5> distanceDistribution = {0.468f, 0.383f, 0.292f, 0.197f,
                                                                  0.099f};

    void TryAdd(int wx, int wy, int wz) override;
    void Draw(World& world) override;

private:
    static void DrawTree(World& world, const Vector3i& ground);
    static void DrawTrunk(World& world, const Vector3i& ground, int trunk);
    static void DrawCrown(World& world, const Vector3i& top, BlockType foliage);
    static BlockType ChooseFoliage();
    static void TrySetFoliage(World& world, Block& block, BlockType foliage);
    // Marks the block's chunk dirty, and the face neighbours it touches.
    static void SetType(World& world, Block& block, BlockType type);
};

}  // namespace VoxelEngine
