#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class AssetTable;
}

namespace ZivGames::Localization {

class LocalizationData;

// Makes the text table from JSON text: {"_supportedLanguages": ["en", ...], "_data":
// [{"_key": "...", "_value": ["<en>", ...]}, ...]}. Bad data (text that is not JSON, a field
// of the wrong kind, a key that no field reads, an entry without one text per language) logs
// "[Localization] LocalizationData \"<name>\" not loaded: <reason>" and gives null.
std::shared_ptr<LocalizationData> LoadLocalizationData(std::string name, std::string_view text,
                                                       const Platform::AssetTable& assets);

// Makes LocalizationData decodable from bundles as "ZivGames.Localization.LocalizationData".
void RegisterLocalizationAssetDecoders();

}  // namespace ZivGames::Localization
