#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace VoxelEngine {

// Makes the terrain generators and the generation tool known to templates and scenes by their
// full names ("VoxelEngine.IsleTerrainGenerator", ...).
void RegisterTerrainComponents(Platform::ComponentRegistry& registry);

}  // namespace VoxelEngine
