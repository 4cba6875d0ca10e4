#pragma once

#include "services/ICrashlyticsPlugin.h"
#include "services/PluginAndroid.h"

namespace ZivGames::NativePlugins {

// The crash reporter through "CrashlyticsPluginBridgeInterface".
class CrashlyticsPluginAndroid : public ICrashlyticsPlugin, public PluginAndroid {
public:
    CrashlyticsPluginAndroid();

    void Log(const std::string& tag, const std::string& message) override;
    // Sends the stack's first line, the message and the whole stack.
    void LogException(const std::string& message, const std::string& stack) override;
    void SetUserId(const std::string& id) override;
    void SetString(const std::string& key, const std::string& value) override;
};

}  // namespace ZivGames::NativePlugins
