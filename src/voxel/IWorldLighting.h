#pragma once

#include "voxel/Vector3i.h"

namespace VoxelEngine {

class World;

// The light steps that follow a block change: the sky-light column pass, then the flood, over
// the columns within `lightSpread` + 1 of the position. One process-wide implementation is
// installed by the lighting code; without one the grid skips these steps. Main thread only.
class IWorldLighting {
public:
    virtual ~IWorldLighting() = default;

    virtual void UpdateHeightMap(World& world, const Vector3i& worldPosition, int lightSpread) = 0;
    virtual void LightningFloodArea(World& world, const Vector3i& worldPosition,
                                    int lightSpread) = 0;

    // Null when none is installed.
    static IWorldLighting* Installed();
    // Null uninstalls. The caller keeps the object alive while it is installed.
    static void Install(IWorldLighting* lighting);
};

}  // namespace VoxelEngine
