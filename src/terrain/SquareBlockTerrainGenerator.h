#pragma once

#include "terrain/TerrainGenerator.h"

namespace VoxelEngine {

// Noise hills without curves, over lava, with caves; the surface is capped at the top layer.
class SquareBlockTerrainGenerator final : public TerrainGenerator {
public:
    Platform::Task CreateWorldFromSeed(World& world) override;
    void CreateColumn(World& world, int x, int y, int z, int surfaceHeight) override;

    // round(H × 50 + 10), at most sizeY - 1.
    int SurfaceHeight(float height, int sizeY) const;

protected:
    void FillSlab(World& world, int x) override;

private:
    template <class Density>
    Cell ColumnRule(int y, int surfaceHeight, Density density) const;
};

}  // namespace VoxelEngine
