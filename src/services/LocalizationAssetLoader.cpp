#include "services/LocalizationAssetLoader.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "assets/DataRecordDecoder.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Log.h"
#include "services/LocalizationData.h"

namespace ZivGames::Localization {
namespace {

using nlohmann::json;

void Reject(std::string_view name, std::string_view reason) {
    Platform::Log::Error("[Localization] LocalizationData \"{}\" not loaded: {}", name, reason);
}

// The number of problems found, each logged as a warning. The record is read one level down so
// that keys no field reads are counted before the reader ends.
int ReadFields(LocalizationData& data, const json& fields, const Platform::AssetTable& assets) {
    const json wrapped = {{data.Name(), fields}};
    Platform::JsonFieldReader reader(
        wrapped, assets, [](std::string_view) { return nullptr; }, "LocalizationData");
    if (reader.BeginRecord(data.Name())) {
        data.VisitFields(reader);
        reader.EndRecord();
    }
    return reader.Warnings();
}

// The first entry whose texts do not match the columns; null when all do.
const LocalizationEntry* UnevenEntry(const LocalizationData& data) {
    for (const LocalizationEntry& entry : data.Data()) {
        if (entry._value.size() != data.SupportedLanguages().size()) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<LocalizationData> LoadLocalizationData(std::string name, std::string_view text,
                                                       const Platform::AssetTable& assets) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Reject(name, "the text is not a JSON object");
        return nullptr;
    }
    auto data = std::make_shared<LocalizationData>(std::move(name));
    if (const int problems = ReadFields(*data, root, assets); problems > 0) {
        Reject(data->Name(), fmt::format("{} problem(s) in its fields", problems));
        return nullptr;
    }
    if (const LocalizationEntry* entry = UnevenEntry(*data)) {
        Reject(data->Name(),
               fmt::format("the key \"{}\" has {} text(s) for {} language(s)", entry->_key,
                           entry->_value.size(), data->SupportedLanguages().size()));
        return nullptr;
    }
    return data;
}

void RegisterLocalizationAssetDecoders() {
    AssetBundleSystem::RegisterDataRecord<LocalizationData>(
        "ZivGames.Localization.LocalizationData", &LoadLocalizationData);
}

}  // namespace ZivGames::Localization
