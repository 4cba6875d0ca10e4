/*
 * Resolves the device's region and language on creation and turns the table's rows into one map of
 * texts per language. Lookups then go by language and key, and a miss is logged and gives a
 * visible placeholder instead of failing. A scene can register a resolver that narrows the
 * language, which only GetLanguageWithFallback consults.
 */
#include "services/LocationProvider.h"

#include <fmt/format.h>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "services/RegionResolverFactory.h"
#include "services/SupportedLanguageResolverException.h"
#include "session/ISupportedLanguagesResolver.h"

namespace ZivGames::Localization {
namespace {

// The languages the app reads the system language as; any other reads English.
std::string ResolvedLanguage(std::string_view systemLanguage) {
    // The match is exact: "pt" stays "pt", while "pt-BR" or an empty string gives "en".
    for (const char* known : {"pt", "fr", "es"}) {
        if (systemLanguage == known) {
            return known;
        }
    }
    return "en";
}

// Every two characters backslash and n become a line break.
std::string WithLineBreaks(std::string text) {
    // Two characters shrink to one: in the four characters a, backslash, n, b the pair is found at
    // 1, three characters remain and the search goes on from 2.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) {
        text.replace(at, 2, "\n");
        ++at;
    }
    return text;
}

}  // namespace

void LocationProvider::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_localizationData", _localizationData);
    visitor.Field("_locationCode", _locationCode);
}

void LocationProvider::OnCreate() {
    // Must come before ResolveRegion, which calls the resolver when no code is set.
    _regionResolver = NativePlugins::RegionResolverFactory::CreateRegionResolver();
    ResolveRegion();
    ResolveLanguage();
    BuildMap();
}

void LocationProvider::ResolveRegion() {
    // A code already set through VisitFields wins over the device's.
    if (_locationCode.empty()) {
        _locationCode = _regionResolver->RetrieveDeviceLocationCode();
    }
    if (_locationCode.empty()) {
        // Reads the raw system language, so it does not depend on ResolveLanguage; "fr" gives
        // "US".
        _locationCode = Platform::DeviceInfo::Current().SystemLanguage == "pt" ? "BR" : "US";
    }
}

void LocationProvider::ResolveLanguage() {
    _systemLanguage = ResolvedLanguage(Platform::DeviceInfo::Current().SystemLanguage);
}

void LocationProvider::BuildMap() {
    _localizationMap.clear();
    if (_localizationData == nullptr) {
        Platform::Log::Error("{}No localization data: every text reads Not Found", LogTag());
        return;
    }
    const std::vector<std::string>& languages = _localizationData->SupportedLanguages();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // Creates the language even when no entry has a text for it, so a lookup there reports a
        // missing key, not a missing language.
        Texts& texts = _localizationMap[languages[i]];
        for (const LocalizationEntry& entry : _localizationData->Data()) {
            // A row shorter than the language list leaves its key out of the remaining languages.
            // When a key occurs twice, the later row wins.
            if (i < entry._value.size()) {
                texts[entry._key] = entry._value[i];
            }
        }
    }
}

std::string LocationProvider::GetLocalizedString(std::string_view key) {
    return GetString(GetLanguage(), key);
}

std::string LocationProvider::GetString(std::string_view language, std::string_view key) const {
    std::string error;
    const auto texts = _localizationMap.find(language);
    if (texts == _localizationMap.end()) {
        error = fmt::format("the language \"{}\" is not in the table", language);
    } else if (const auto text = texts->second.find(key); text != texts->second.end()) {
        return WithLineBreaks(text->second);
    } else {
        error = fmt::format("the key is not in the \"{}\" texts", language);
    }
    Platform::Log::Error("{}Localization entry: {} error - {}", LogTag(), key, error);
    return fmt::format("Localization entry: {} Not Found", key);
}

std::string LocationProvider::GetLanguage() const {
    return _systemLanguage.empty() ? "en" : _systemLanguage;
}

std::string LocationProvider::GetLanguageWithFallback() {
    if (_supportedLanguageResolver == nullptr) {
        throw SupportedLanguageResolverException();
    }
    return _supportedLanguageResolver->FilterSupportedLanguage(GetLanguage());
}

void LocationProvider::RegisterSupportedLocation(
    VoxelEngine::ISupportedLanguagesResolver& resolver) {
    // Held without ownership: the resolver must outlive its registration, and a second one
    // replaces the first.
    _supportedLanguageResolver = &resolver;
}

void LocationProvider::UnregisterSupportedLocation() {
    _supportedLanguageResolver = nullptr;
}

}  // namespace ZivGames::Localization
