#pragma once

namespace Platform {

class ComponentRegistry;

// Makes the render components known to templates and scenes ("Platform.ParticleEffect").
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Platform
