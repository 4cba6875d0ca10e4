#pragma once

#include "voxel/IWorldLighting.h"

namespace VoxelEngine {

// The grid's light steps done by BlockLighting: the sky-light pass, then the flood.
class WorldLighting : public IWorldLighting {
public:
    void UpdateHeightMap(World& world, const Vector3i& worldPosition, int lightSpread) override;
    void LightningFloodArea(World& world, const Vector3i& worldPosition, int lightSpread) override;
};

// Installs one process-wide WorldLighting, so that World::RefreshChunkMesh, RefreshAreaMesh and
// the model blocks light for real.
void InstallBlockLighting();

}  // namespace VoxelEngine
