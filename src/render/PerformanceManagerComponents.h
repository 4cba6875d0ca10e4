#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace VoxelEngine {

// Makes the performance manager and its camera-side helpers known to scenes by their full names
// ("VoxelEngine.PerformanceManager", "VoxelEngine.Skydome", ...).
void RegisterPerformanceManagerComponents(Platform::ComponentRegistry& registry);

}  // namespace VoxelEngine
