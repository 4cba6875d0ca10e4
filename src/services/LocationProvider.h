#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/SingleInstance.h"
#include "services/IRegionResolver.h"
#include "services/LocalizationData.h"
#include "session/ILocationProvider.h"

namespace ZivGames::Localization {

// The app's texts in the device's language, and the device's region. Lives for the whole app;
// a scene narrows the languages its texts come in by registering its resolver.
class LocationProvider : public Platform::SingleInstance<LocationProvider>,
                         public VoxelEngine::ILocationProvider {
public:
    // The key's text in the current language, every "\n" pair of characters a line break;
    // "Localization entry: <key> Not Found", logging why, when the language or key is missing.
    std::string GetLocalizedString(std::string_view key) override;
    // As above, in the given language.
    std::string GetString(std::string_view language, std::string_view key) const;
    // The current language code; "en" when none was resolved.
    std::string GetLanguage() const;
    // The registered resolver's answer for the current language. Throws
    // SupportedLanguageResolverException when none is registered.
    std::string GetLanguageWithFallback();
    void RegisterSupportedLocation(VoxelEngine::ISupportedLanguagesResolver& resolver) override;
    void UnregisterSupportedLocation() override;
    // The device's country code ("BR", "US").
    const std::string& LocationCode() const { return _locationCode; }
    static std::string GetDefaultRegion() { return "GLOBAL"; }
    // The system language again: "pt", "fr" or "es", any other "en".
    void ResolveLanguage() override;

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    using Texts = std::map<std::string, std::string, std::less<>>;

    void ResolveRegion();
    void BuildMap();

    std::shared_ptr<LocalizationData> _localizationData;
    std::map<std::string, Texts, std::less<>> _localizationMap;
    std::string _systemLanguage;
    std::string _locationCode;
    std::unique_ptr<NativePlugins::IRegionResolver> _regionResolver;
    VoxelEngine::ISupportedLanguagesResolver* _supportedLanguageResolver = nullptr;
};

}  // namespace ZivGames::Localization
