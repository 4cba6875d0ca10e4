/*
 * Makes the session's components known to the registry and links the block catalogue to the world
 * selection.
 */
#include "session/SessionComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "session/LoadingScreenController.h"
#include "session/ParticleFactory.h"
#include "session/VoxelWorldController.h"
#include "voxel/BlockTypes.h"
#include "voxel/WorldData.h"

namespace VoxelGame {

void RegisterSessionComponents(Platform::ComponentRegistry& registry) {
    registry.Register<VoxelWorldController>();
    registry.Register<LoadingScreenController>();
    registry.Register<ParticleFactory>();
    // Passing a function defers the lookup, so a selection made after registration is still seen.
    VoxelEngine::BlockTypes::SetWorldDataSource(
        [] { return VoxelEngine::BaseWorldController::SelectedWorldData(); });
}

}  // namespace VoxelGame
