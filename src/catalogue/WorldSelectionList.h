#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/WorldSelectionConfig.h"
#include "platform/core/Asset.h"

namespace VoxelGame {

// The worlds of the catalogue, in the order the grid shows them.
class WorldSelectionList : public Platform::Asset {
public:
    explicit WorldSelectionList(std::string name) : Asset(std::move(name)) {}

    const std::string& AnalyticsName() const { return _analyticsName; }
    // Mutable: each configuration keeps the assets it loads.
    std::vector<WorldSelectionConfig>& Configs() { return _configs; }
    const std::vector<WorldSelectionConfig>& Configs() const { return _configs; }
    int Length() const { return static_cast<int>(_configs.size()); }
    // The entry whose world data has the id, or the first with world data for an empty id;
    // null when there is none.
    WorldSelectionConfig* FindWorld(std::string_view worldId);
    // The ids of the entries with world data, in order.
    std::vector<std::string> WorldIds();
    // Name of a texture asset; empty for none.
    const std::string& IconTexture() const { return _iconTexture; }

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    std::string _analyticsName;
    std::vector<WorldSelectionConfig> _configs;
    std::string _iconTexture;
};

}  // namespace VoxelGame
