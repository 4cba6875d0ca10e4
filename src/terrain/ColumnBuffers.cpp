/*
 * Sizes the cave scratch to one column and fills it with a single batched noise call.
 */
#include "terrain/ColumnBuffers.h"

#include <algorithm>

#include "terrain/SimplexNoise3D.h"

namespace VoxelEngine {

void ColumnBuffers::FillCaveBand(const SimplexNoise3D& noise, int x, int z, int surfaceHeight,
                                 int sizeY) {
    const int top = std::min(surfaceHeight - 4, sizeY - 1);
    // In a tall world, surface 10 gives y = 2..6, five entries; surface 5 or lower gives none.
    caveDensity.resize(std::max(0, top - CaveBottom + 1));
    noise.GetDensities(x, CaveBottom, z, caveDensity);
}

}  // namespace VoxelEngine
