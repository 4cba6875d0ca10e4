#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace VoxelEngine {

// Makes the world model's components known to templates and scenes by their full names
// ("VoxelEngine.BlockTypes").
void RegisterVoxelComponents(Platform::ComponentRegistry& registry);

}  // namespace VoxelEngine
