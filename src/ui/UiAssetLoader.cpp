#include "ui/UiAssetLoader.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "assets/DataRecordDecoder.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Log.h"
#include "ui/BlockSelectionData.h"

namespace VoxelGame {
namespace {

using nlohmann::json;

void Reject(std::string_view name, std::string_view reason) {
    Platform::Log::Error("[Ui] BlockSelectionData \"{}\" not loaded: {}", name, reason);
}

// The first item whose "_type" is not the name of a block type, as a reason; empty when all are.
std::string UnknownTypeIn(const json& root) {
    const auto items = root.find("_listOfItems");
    if (items == root.end() || !items->is_array()) {
        return {};
    }
    for (std::size_t i = 0; i < items->size(); ++i) {
        const json& item = (*items)[i];
        const auto type = item.is_object() ? item.find("_type") : item.end();
        if (type != item.end() && type->is_string() &&
            !VoxelEngine::ParseBlockType(type->get_ref<const std::string&>())) {
            return fmt::format("_listOfItems[{}]._type \"{}\" names no block type", i,
                               type->get_ref<const std::string&>());
        }
    }
    return {};
}

// The number of problems found, each logged as a warning. The record is read one level down so
// that keys no field reads are counted before the reader ends.
int ReadFields(BlockSelectionData& data, const json& fields, const Platform::AssetTable& assets) {
    const json wrapped = {{data.Name(), fields}};
    Platform::JsonFieldReader reader(
        wrapped, assets, [](std::string_view) { return nullptr; }, "BlockSelectionData");
    if (reader.BeginRecord(data.Name())) {
        data.VisitFields(reader);
        reader.EndRecord();
    }
    return reader.Warnings();
}

}  // namespace

std::shared_ptr<BlockSelectionData> LoadBlockSelectionData(std::string name, std::string_view text,
                                                           const Platform::AssetTable& assets) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Reject(name, "the text is not a JSON object");
        return nullptr;
    }
    if (const std::string unknown = UnknownTypeIn(root); !unknown.empty()) {
        Reject(name, unknown);
        return nullptr;
    }
    auto data = std::make_shared<BlockSelectionData>(name);
    if (const int problems = ReadFields(*data, root, assets); problems > 0) {
        Reject(name, fmt::format("{} problem(s) in its fields", problems));
        return nullptr;
    }
    return data;
}

void RegisterUiAssetDecoders() {
    ZivGames::AssetBundleSystem::RegisterDataRecord<BlockSelectionData>(
        "VoxelGame.BlockSelectionData", &LoadBlockSelectionData);
}

}  // namespace VoxelGame
