#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace ZivGames::AssetBundleSystem {

// Makes AssetBundleManager and SceneManagerHelper known to scenes by their full names
// ("ZivGames.AssetBundleSystem.AssetBundleManager").
void RegisterAssetComponents(Platform::ComponentRegistry& registry);

}  // namespace ZivGames::AssetBundleSystem
