/*
 * Holds the process-wide liquids pointer, null until one is installed; a later install replaces
 * it.
 */
#include "voxel/IBlockLiquids.h"

namespace VoxelEngine {

namespace {

IBlockLiquids* installedLiquids = nullptr;

}  // namespace

IBlockLiquids* IBlockLiquids::Installed() {
    return installedLiquids;
}

void IBlockLiquids::Install(IBlockLiquids* liquids) {
    installedLiquids = liquids;
}

}  // namespace VoxelEngine
