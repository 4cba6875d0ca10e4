#include "DefaultBlockList.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "voxel/BlockBaseList.h"
#include "voxel/VoxelAssetLoader.h"

namespace Tarrowind {

namespace {

constexpr const char* BlockListPath = "worlds/default/BlockBaseList.json";

std::string ReadBlockList() {
    const std::filesystem::path path = std::filesystem::path(TARROWIND_CONTENT_DIR) / BlockListPath;
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        throw ContentError(fmt::format("cannot read the block list {}", path.string()));
    }
    return text.str();
}

std::shared_ptr<Platform::Asset> EmptyTemplate(std::string_view name, const std::type_info& kind) {
    if (kind != typeid(Platform::Template)) {
        return nullptr;
    }
    return std::make_shared<Platform::Template>(std::string(name),
                                                nlohmann::json{{"name", std::string(name)}});
}

}  // namespace

std::shared_ptr<VoxelEngine::BlockBaseList> LoadDefaultBlockList(Platform::Engine& engine) {
    engine.Assets().AddSource(EmptyTemplate);
    std::shared_ptr<VoxelEngine::BlockBaseList> list =
        VoxelEngine::LoadBlockBaseList("BlockBaseList", ReadBlockList(), engine.Assets());
    if (list == nullptr) {
        throw ContentError(fmt::format("the block list {} is broken", BlockListPath));
    }
    engine.Assets().Add(list);
    return list;
}

}  // namespace Tarrowind
