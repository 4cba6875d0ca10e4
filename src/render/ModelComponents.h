#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace VoxelEngine {

// Makes the model-block components known to templates by their full names
// ("VoxelEngine.Custom3DModel", "VoxelEngine.TwoState3DModel", ...).
void RegisterModelComponents(Platform::ComponentRegistry& registry);

}  // namespace VoxelEngine
