#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace ZivGames {

// Makes the application services' components known to templates and scenes by their full
// names ("ZivGames.Audio.AudioManager", "ZivGames.Audio.PlaySound").
void RegisterServiceComponents(Platform::ComponentRegistry& registry);

}  // namespace ZivGames
