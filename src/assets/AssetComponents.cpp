/*
 * Enters the two component types in the registry given by the caller, so that scenes can name
 * them.
 */
#include "assets/AssetComponents.h"

#include "assets/AssetBundleManager.h"
#include "assets/SceneManagerHelper.h"
#include "platform/core/ComponentRegistry.h"

namespace ZivGames::AssetBundleSystem {

void RegisterAssetComponents(Platform::ComponentRegistry& registry) {
    registry.Register<AssetBundleManager>();
    registry.Register<SceneManagerHelper>();
}

}  // namespace ZivGames::AssetBundleSystem
