#pragma once

namespace Platform {

class ComponentRegistry;

// Makes the colliders, the character mover and rigid bodies known to templates and scenes
// ("Platform.BoxCollider").
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Platform
