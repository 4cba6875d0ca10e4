#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace ZivGames {

// Makes the window components known to templates and scenes ("ZivGames.WindowsManager").
void RegisterWindowComponents(Platform::ComponentRegistry& registry);

}  // namespace ZivGames
