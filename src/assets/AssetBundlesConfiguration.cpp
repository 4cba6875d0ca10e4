/*
 * Hands the list of bundle records to a field visitor under one key.
 */
#include "assets/AssetBundlesConfiguration.h"

#include "platform/core/FieldVisitor.h"

namespace ZivGames::AssetBundleSystem {

void AssetBundlesConfiguration::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("Data", _data);
}

}  // namespace ZivGames::AssetBundleSystem
