/*
 * Searches the catalogue through each entry's world data, which is loaded when first asked for, so
 * a search can load assets or throw.
 */
#include "catalogue/WorldSelectionList.h"

#include "platform/core/FieldVisitor.h"
#include "voxel/WorldData.h"

namespace VoxelGame {

WorldSelectionConfig* WorldSelectionList::FindWorld(std::string_view worldId) {
    // Stops at the first match, so later entries are not loaded.
    for (WorldSelectionConfig& config : _configs) {
        const auto& data = config.VoxelWorldData();
        if (data != nullptr && (worldId.empty() || data->WorldId() == worldId)) {
            return &config;
        }
    }
    return nullptr;
}

std::vector<std::string> WorldSelectionList::WorldIds() {
    std::vector<std::string> ids;
    for (WorldSelectionConfig& config : _configs) {
        // Skipped entries shift the positions: if the second of three has no data, ids[1] belongs
        // to the third.
        if (const auto& data = config.VoxelWorldData()) {
            ids.push_back(data->WorldId());
        }
    }
    return ids;
}

void WorldSelectionList::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("AnalyticsName", _analyticsName);
    visitor.Field("_configs", _configs);
    visitor.Field("_iconTexture", _iconTexture);
}

}  // namespace VoxelGame
