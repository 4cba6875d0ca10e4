#pragma once

namespace Platform {

class ComponentRegistry;

// Makes the animation components known to templates and scenes ("Platform.ClipPlayer").
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace Platform
