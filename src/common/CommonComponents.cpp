/*
 * Adds the shared pool and the timed effect component to the registry that the caller passes in.
 */
#include "common/CommonComponents.h"

#include "common/AutoDestroy.h"
#include "common/DynamicObjectPool.h"
#include "platform/core/ComponentRegistry.h"

namespace VoxelEngine::Utils {

void RegisterCommonComponents(Platform::ComponentRegistry& registry) {
    registry.Register<DynamicObjectPool>();
    registry.Register<AutoDestroy>();
}

}  // namespace VoxelEngine::Utils
