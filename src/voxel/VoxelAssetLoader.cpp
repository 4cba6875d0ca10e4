/*
 * Turns JSON text into shared data assets. Each loader first parses the text to an object. Three
 * of them share one template, which lets the asset visit its own fields; the block list is checked
 * item by item and gets a record built for each. Problems are logged on the way, and a single one
 * makes the result null, so a partly read asset is not handed out.
 */
#include "voxel/VoxelAssetLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/core/AssetTable.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Log.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockBaseList.h"
#include "voxel/NPCsData.h"
#include "voxel/ParticlesData.h"
#include "voxel/WorldData.h"

namespace VoxelEngine {
namespace {

using nlohmann::json;

std::string Describe(std::string_view kind, std::string_view name) {
    return fmt::format("{} \"{}\"", kind, name);
}

void Reject(std::string_view what, std::string_view reason) {
    Platform::Log::Error("[Voxel] {} not loaded: {}", what, reason);
}

std::optional<json> ParseObject(std::string_view what, std::string_view text) {
    // With exceptions switched off, a syntax error comes back as a discarded value, which is
    // tested next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        Reject(what, "the text is not valid JSON");
        return std::nullopt;
    }
    if (!root.is_object()) {
        Reject(what, "the text is not a JSON object");
        return std::nullopt;
    }
    return root;
}

// Reads the record found at `path` of the data into the asset; the number of problems found
// (each logged as a warning naming the context and the path of the field).
template <class T>
int ReadFields(T& asset, const json& fields, const Platform::AssetTable& assets,
               const std::string& context, const std::string& path) {
    // The reader opens records by name, so the fields are wrapped in an object whose one key is
    // the path. For "_list[2]._blockBase" that whole string is the key; it is not split into
    // steps.
    const json data = {{path, fields}};
    Platform::JsonFieldReader reader(
        data, assets, [](std::string_view) { return nullptr; }, context);
    if (reader.BeginRecord(path)) {
        asset.VisitFields(reader);
        reader.EndRecord();
    }
    // Taken after the record is closed, so that problems noted at any point of the reading are
    // counted.
    return reader.Warnings();
}

// T needs a constructor from a name and a VisitFields that accepts the reader.
template <class T>
std::shared_ptr<T> LoadFieldAsset(std::string_view kind, std::string name, std::string_view text,
                                  const Platform::AssetTable& assets) {
    // Built before the name is moved into the asset, since the messages further down still need
    // it.
    const std::string what = Describe(kind, name);
    const std::optional<json> root = ParseObject(what, text);
    if (!root) {
        return nullptr;
    }
    auto asset = std::make_shared<T>(std::move(name));
    if (const int problems = ReadFields(*asset, *root, assets, std::string(kind), asset->Name());
        problems > 0) {
        Reject(what, fmt::format("{} problem(s) in its fields", problems));
        return nullptr;
    }
    return asset;
}

// The state that ReadList and ReadItem share. A non-empty error is a fault in the list's structure
// and ends the reading. Field problems only add up, so the warnings of several records can appear
// in one load. The struct refers to the asset table and must not outlive it.
struct ListReading {
    std::string what;
    const Platform::AssetTable& assets;
    std::vector<BlockBaseListItem> items;
    std::string error;
    int fieldProblems = 0;
};

// Refuses extra keys but accepts missing ones: {"_type": "DoorXEast"} passes for the two item
// keys, and ReadItem then finds that the record is absent. The argument must be an object, as
// items() would give an array's indices as keys.
bool HasOnlyKeys(const json& object, std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            return false;
        }
    }
    return true;
}

// Either sets the error or appends one item. The checks go from the item's shape to its type name
// to its record, and each failure returns before anything is appended.
void ReadItem(ListReading& reading, const json& item, std::size_t index) {
    const std::string at = fmt::format("_list[{}]", index);
    if (!item.is_object() || !HasOnlyKeys(item, {"_type", "_blockBase"})) {
        reading.error = at + " is not an object of \"_type\" and \"_blockBase\"";
        return;
    }
    const auto type = item.find("_type");
    if (type == item.end() || !type->is_string()) {
        reading.error = at + "._type is not a block type name";
        return;
    }
    const std::optional<BlockType> parsed = ParseBlockType(type->get_ref<const std::string&>());
    if (!parsed) {
        reading.error = fmt::format("{}._type \"{}\" names no block type", at,
                                    type->get_ref<const std::string&>());
        return;
    }
    const auto fields = item.find("_blockBase");
    if (fields == item.end() || !fields->is_object()) {
        reading.error = at + "._blockBase is not a record";
        return;
    }
    auto record = std::make_shared<BlockBase>(std::string(BlockTypeName(*parsed)));
    // A record with field problems is still appended; LoadBlockBaseList drops the whole list when
    // the sum is above zero.
    reading.fieldProblems +=
        ReadFields(*record, *fields, reading.assets, reading.what, at + "._blockBase");
    reading.items.emplace_back(*parsed, std::move(record));
}

void ReadList(ListReading& reading, const json& root) {
    const auto list = root.find("_list");
    // An empty array passes and gives an empty list.
    if (list == root.end() || !list->is_array() || !HasOnlyKeys(root, {"_list"})) {
        reading.error = "it is not an object with one list \"_list\"";
        return;
    }
    // Stops after the first item that sets the error: with a bad type in item 1 of 3, item 2 is
    // not read.
    for (std::size_t i = 0; i < list->size() && reading.error.empty(); ++i) {
        ReadItem(reading, (*list)[i], i);
    }
}

}  // namespace

std::shared_ptr<WorldData> LoadWorldData(std::string name, std::string_view text,
                                         const Platform::AssetTable& assets) {
    return LoadFieldAsset<WorldData>("WorldData", std::move(name), text, assets);
}

std::shared_ptr<NPCsData> LoadNPCsData(std::string name, std::string_view text,
                                       const Platform::AssetTable& assets) {
    return LoadFieldAsset<NPCsData>("NPCsData", std::move(name), text, assets);
}

std::shared_ptr<ParticlesData> LoadParticlesData(std::string name, std::string_view text,
                                                 const Platform::AssetTable& assets) {
    return LoadFieldAsset<ParticlesData>("ParticlesData", std::move(name), text, assets);
}

std::shared_ptr<BlockBaseList> LoadBlockBaseList(std::string name, std::string_view text,
                                                 const Platform::AssetTable& assets) {
    ListReading reading{Describe("BlockBaseList", name), assets, {}, {}, 0};
    const std::optional<nlohmann::json> root = ParseObject(reading.what, text);
    if (!root) {
        return nullptr;
    }
    ReadList(reading, *root);
    // Tested before the field problems, because a structural error cuts the reading short and
    // leaves their count partial.
    if (!reading.error.empty()) {
        Reject(reading.what, reading.error);
        return nullptr;
    }
    if (reading.fieldProblems > 0) {
        Reject(reading.what, fmt::format("{} problem(s) in its records", reading.fieldProblems));
        return nullptr;
    }
    return std::make_shared<BlockBaseList>(std::move(name), std::move(reading.items));
}

}  // namespace VoxelEngine
