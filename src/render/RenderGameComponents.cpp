/*
 * Registers the chunk object and the force field in the caller's registry, one call for each type.
 */
#include "render/RenderGameComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "render/ChunkObject.h"
#include "render/ForceField.h"

namespace VoxelEngine {

void RegisterRenderGameComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ChunkObject>();
    registry.Register<ForceField>();
}

}  // namespace VoxelEngine
