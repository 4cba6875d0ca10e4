#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace VoxelGame {

// Registers the world session's components, and makes the chosen catalogue entry the world
// data that the block catalogue and the chunk objects read.
void RegisterSessionComponents(Platform::ComponentRegistry& registry);

}  // namespace VoxelGame
