#pragma once

#include <string>
#include <string_view>

namespace VoxelEngine {

class ISupportedLanguagesResolver;

// What the session uses of the app's localization service; found among the components of the
// loaded scenes, skipped when there is none.
class ILocationProvider {
public:
    virtual ~ILocationProvider() = default;

    // The key's text in the app's language.
    virtual std::string GetLocalizedString(std::string_view key) = 0;
    // Reads the system language again.
    virtual void ResolveLanguage() = 0;
    virtual void RegisterSupportedLocation(ISupportedLanguagesResolver& resolver) = 0;
    virtual void UnregisterSupportedLocation() = 0;
};

}  // namespace VoxelEngine
