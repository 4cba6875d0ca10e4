#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace VoxelEngine {

// Makes the meshing and rendering components known to templates and scenes by their full names
// ("VoxelEngine.ChunkObject").
void RegisterRenderGameComponents(Platform::ComponentRegistry& registry);

}  // namespace VoxelEngine
