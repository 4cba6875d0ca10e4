#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace VoxelEngine {

// Registers the player's components for templates and scenes.
void RegisterPlayerComponents(Platform::ComponentRegistry& registry);

}  // namespace VoxelEngine
