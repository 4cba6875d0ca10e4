/*
 * Holds one process-wide pointer, null until an implementation is installed, which the world code
 * fetches before its light steps.
 */
#include "voxel/IWorldLighting.h"

namespace VoxelEngine {

namespace {

IWorldLighting* installedLighting = nullptr;

}  // namespace

IWorldLighting* IWorldLighting::Installed() {
    return installedLighting;
}

void IWorldLighting::Install(IWorldLighting* lighting) {
    installedLighting = lighting;
}

}  // namespace VoxelEngine
