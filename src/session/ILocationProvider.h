#pragma once

namespace VoxelEngine {

class ISupportedLanguagesResolver;

// What the session uses of the app's localization service; found among the components of the
// loaded scenes, skipped when there is none.
class ILocationProvider {
public:
    virtual ~ILocationProvider() = default;

    // Reads the system language again.
    virtual void ResolveLanguage() = 0;
    virtual void RegisterSupportedLocation(ISupportedLanguagesResolver& resolver) = 0;
    virtual void UnregisterSupportedLocation() = 0;
};

}  // namespace VoxelEngine
