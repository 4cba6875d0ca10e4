/*
 * Hands a bundle's metadata to a field visitor under fixed names; the strings are what the visitor
 * sees, so they stand apart from the member names.
 */
#include "assets/AssetBundleInformation.h"

#include "platform/core/FieldVisitor.h"

namespace ZivGames::AssetBundleSystem {

void AssetBundleInformation::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_assetBundleName", _assetBundleName);
    visitor.Field("_assetNames", _assetNames);
    visitor.Field("_assetBundleResourcesDependencies", _assetBundleResourcesDependencies);
    visitor.Field("_dependingActivities", _dependingActivities);
}

}  // namespace ZivGames::AssetBundleSystem
