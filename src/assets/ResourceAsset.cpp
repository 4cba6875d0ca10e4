/*
 * Visits a bundle reference's optional info as a nested record.
 */
#include "assets/ResourceAsset.h"

#include "platform/core/FieldVisitor.h"

namespace ZivGames::AssetBundleSystem {

void ResourceAsset::VisitFields(Platform::FieldVisitor& visitor) {
    // Works on a copy, so a visitor without the record leaves the info unset.
    ResourceInfo info = _info.value_or(ResourceInfo());
    if (visitor.BeginRecord("_info")) {
        info.VisitFields(visitor);
        visitor.EndRecord();
        _info = std::move(info);
    }
}

}  // namespace ZivGames::AssetBundleSystem
