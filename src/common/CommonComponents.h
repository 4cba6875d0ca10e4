#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace VoxelEngine::Utils {

// Makes the shared utilities' components known to templates and scenes by their full names
// ("VoxelEngine.Utils.DynamicObjectPool", "VoxelEngine.Utils.AutoDestroy").
void RegisterCommonComponents(Platform::ComponentRegistry& registry);

}  // namespace VoxelEngine::Utils
