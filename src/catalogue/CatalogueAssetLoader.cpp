/*
 * Turns JSON text into a WorldSelectionList and registers that function as the decoder for its
 * kind. The list visits its own fields through a JSON reader, which counts the problems it meets.
 * Loading is all or nothing: a single problem discards the whole list.
 */
#include "catalogue/CatalogueAssetLoader.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "assets/DataRecordDecoder.h"
#include "catalogue/WorldSelectionList.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Log.h"

namespace VoxelGame {
namespace {

using nlohmann::json;

void Reject(std::string_view name, std::string_view reason) {
    Platform::Log::Error("[Catalogue] WorldSelectionList \"{}\" not loaded: {}", name, reason);
}

// The number of problems found, each logged as a warning. The record is read one level down so
// that keys no field reads are counted before the reader ends.
int ReadFields(WorldSelectionList& list, const json& fields, const Platform::AssetTable& assets) {
    // For a list named "Worlds", {"AnalyticsName": "a"} becomes {"Worlds": {"AnalyticsName":
    // "a"}}, and BeginRecord enters it by that name.
    const json wrapped = {{list.Name(), fields}};
    Platform::JsonFieldReader reader(
        wrapped, assets, [](std::string_view) { return nullptr; }, "WorldSelectionList");
    if (reader.BeginRecord(list.Name())) {
        list.VisitFields(reader);
        reader.EndRecord();
    }
    return reader.Warnings();
}

}  // namespace

std::shared_ptr<WorldSelectionList> LoadWorldSelectionList(std::string name, std::string_view text,
                                                           const Platform::AssetTable& assets) {
    // With exceptions turned off by the last argument, malformed text gives a discarded value. An
    // array or a bare number parses, but is refused by the object check.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Reject(name, "the text is not a JSON object");
        return nullptr;
    }
    auto list = std::make_shared<WorldSelectionList>(std::move(name));
    if (const int problems = ReadFields(*list, root, assets); problems > 0) {
        // The name was moved into the list above, so the message takes it from there.
        Reject(list->Name(), fmt::format("{} problem(s) in its fields", problems));
        return nullptr;
    }
    return list;
}

void RegisterCatalogueAssetDecoders() {
    ZivGames::AssetBundleSystem::RegisterDataRecord<WorldSelectionList>(
        "VoxelGame.WorldSelectionList", &LoadWorldSelectionList);
}

}  // namespace VoxelGame
