#include "voxel/VoxelComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "voxel/BlockTypes.h"

namespace VoxelEngine {

void RegisterVoxelComponents(Platform::ComponentRegistry& registry) {
    registry.Register<BlockTypes>();
}

}  // namespace VoxelEngine
