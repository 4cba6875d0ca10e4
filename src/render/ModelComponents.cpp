/*
 * Registers the four model component types in the registry it is given and keeps nothing itself; a
 * further model type needs its own line here.
 */
#include "render/ModelComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "render/AdditiveCustom3DModel.h"
#include "render/Custom3DModel.h"
#include "render/DoorModel.h"
#include "render/TwoState3DModel.h"

namespace VoxelEngine {

void RegisterModelComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Custom3DModel>();
    registry.Register<AdditiveCustom3DModel>();
    registry.Register<DoorModel>();
    registry.Register<TwoState3DModel>();
}

}  // namespace VoxelEngine
