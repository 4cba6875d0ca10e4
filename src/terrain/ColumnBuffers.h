#pragma once

#include <vector>

namespace VoxelEngine {

class SimplexNoise3D;

// Scratch of a generation slab: the height noise of each column of the slab and the cave
// densities of the column being filled, computed a batch at a time.
struct ColumnBuffers {
    // The lowest cell of the cave band.
    static constexpr int CaveBottom = 2;

    std::vector<float> heights;    // by z
    std::vector<int> caveDensity;  // by y - CaveBottom, for y = 2 .. surfaceHeight - 4

    void Resize(int sizeZ) { heights.resize(sizeZ); }
    // The densities of the column's cave band, cut at the top of the world.
    void FillCaveBand(const SimplexNoise3D& noise, int x, int z, int surfaceHeight, int sizeY);
    // y must lie in the band last filled.
    int Density(int y) const { return caveDensity[y - CaveBottom]; }
};

}  // namespace VoxelEngine
