#pragma once

#include <string>

namespace ZivGames::NativePlugins {

// The crash reporter: breadcrumbs, handled exceptions and keys that travel with a crash report.
class ICrashlyticsPlugin {
public:
    virtual ~ICrashlyticsPlugin() = default;

    virtual void Log(const std::string& tag, const std::string& message) = 0;
    virtual void LogException(const std::string& message, const std::string& stack) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
};

}  // namespace ZivGames::NativePlugins
