/*
 * Gives a field visitor the scene name and its bundle list, each under the member's own name.
 */
#include "assets/ProgressionDependencies.h"

#include "platform/core/FieldVisitor.h"

namespace ZivGames::AssetBundleSystem {

void ProgressionDependencies::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("sceneName", sceneName);
    visitor.Field("assetBundleNames", assetBundleNames);
}

}  // namespace ZivGames::AssetBundleSystem
