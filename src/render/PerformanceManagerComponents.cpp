/*
 * Registers the performance manager and four components that accompany it, among them the sky dome
 * and the energy field effect, in the caller's registry; each type is registered by its own call.
 */
#include "render/PerformanceManagerComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "render/ChangeCameraCulling.h"
#include "render/EnergyFieldFX.h"
#include "render/FarPlaneUtil.h"
#include "render/PerformanceManager.h"
#include "render/Skydome.h"

namespace VoxelEngine {

void RegisterPerformanceManagerComponents(Platform::ComponentRegistry& registry) {
    registry.Register<PerformanceManager>();
    registry.Register<ChangeCameraCulling>();
    registry.Register<Skydome>();
    registry.Register<EnergyFieldFX>();
    registry.Register<FarPlaneUtil>();
}

}  // namespace VoxelEngine
