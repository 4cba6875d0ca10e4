/*
 * Adds the voxel code's component types to the given registry; a further type needs its own line
 * here.
 */
#include "voxel/VoxelComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "voxel/BlockTypes.h"
#include "voxel/TaskQueueManager.h"

namespace VoxelEngine {

void RegisterVoxelComponents(Platform::ComponentRegistry& registry) {
    registry.Register<BlockTypes>();
    registry.Register<TaskQueueManager>();
}

}  // namespace VoxelEngine
