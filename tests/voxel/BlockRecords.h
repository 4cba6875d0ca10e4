#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AssetTable.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Template.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockBaseList.h"

namespace VoxelEngine::Testing {

// A record with the given fields, read as the block list reads them; template names resolve
// in `assets`.
inline std::shared_ptr<BlockBase> MakeBlockBase(const std::string& name,
                                                const nlohmann::json& fields,
                                                const Platform::AssetTable& assets = {}) {
    auto record = std::make_shared<BlockBase>(name);
    Platform::JsonFieldReader reader(
        fields, assets, [](std::string_view) { return nullptr; }, "test record " + name);
    record->VisitFields(reader);
    return record;
}

inline std::shared_ptr<BlockBaseList> MakeList(
    std::vector<std::pair<BlockType, std::shared_ptr<BlockBase>>> items,
    std::string name = "Blocks") {
    std::vector<BlockBaseListItem> list;
    for (auto& [type, record] : items) {
        list.emplace_back(type, std::move(record));
    }
    return std::make_shared<BlockBaseList>(std::move(name), std::move(list));
}

// An asset source that makes an empty template for any name asked for.
inline Platform::AssetTable::Source AnyTemplate() {
    return
        [](std::string_view name, const std::type_info& kind) -> std::shared_ptr<Platform::Asset> {
            if (kind != typeid(Platform::Template)) {
                return nullptr;
            }
            return std::make_shared<Platform::Template>(
                std::string(name), nlohmann::json{{"name", std::string(name)}});
        };
}

}  // namespace VoxelEngine::Testing
