/*
 * Passes the three strings that locate an asset to a field visitor, under keys equal to the member
 * names.
 */
#include "assets/ResourceInfo.h"

#include "platform/core/FieldVisitor.h"

namespace ZivGames::AssetBundleSystem {

void ResourceInfo::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_assetGuid", _assetGuid);
    visitor.Field("_assetBundleName", _assetBundleName);
    visitor.Field("_assetName", _assetName);
}

}  // namespace ZivGames::AssetBundleSystem
