/*
 * Forwards the world lighting interface to BlockLighting's static functions, adding no state.
 */
#include "render/WorldLighting.h"

#include "render/BlockLighting.h"

namespace VoxelEngine {

void WorldLighting::UpdateHeightMap(World& world, const Vector3i& worldPosition, int lightSpread) {
    BlockLighting::UpdateHeightMap(world, worldPosition, lightSpread);
}

void WorldLighting::LightningFloodArea(World& world, const Vector3i& worldPosition,
                                       int lightSpread) {
    BlockLighting::LightningFloodArea(world, worldPosition, lightSpread);
}

void InstallBlockLighting() {
    // The static object is built on the first call and lives until the program exits, so the
    // installed pointer stays valid; further calls install the same object.
    static WorldLighting lighting;
    IWorldLighting::Install(&lighting);
}

}  // namespace VoxelEngine
