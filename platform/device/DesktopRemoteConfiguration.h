#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/device/NativeClassRegistry.h"

namespace Platform {

// Remote configuration on the desktop: the embedded defaults given at init, overridden by the
// members of "RemoteConfiguration.json" in the data folder when that file is present and valid.
class DesktopRemoteConfiguration {
public:
    static constexpr const char* OverrideFileName = "RemoteConfiguration.json";

    explicit DesktopRemoteConfiguration(std::filesystem::path dataFolder);

    // init, getRemoteConfigParameter.
    static NativeMethods Methods(std::shared_ptr<DesktopRemoteConfiguration> configuration);

    // `embeddedJson` is one JSON object of parameter id to value. There is no remote service to
    // cache from, so the expiry only shows in the debug log.
    void Init(const std::string& embeddedJson, float cacheExpiryHours, bool debugMode);
    // The value as text: a string value as it stands, any other value as JSON; empty when
    // unknown.
    std::string Parameter(const std::string& id) const;

private:
    void ReadOverrides();

    std::filesystem::path _overrideFile;
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace Platform
