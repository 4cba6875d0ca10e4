#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace VoxelGame {

// Every component type the game's templates and scenes may name.
void RegisterGameComponents(Platform::ComponentRegistry& registry);

}  // namespace VoxelGame
