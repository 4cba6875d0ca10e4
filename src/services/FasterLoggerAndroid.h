/*
 * Joins the analytics interface to the Android plugin base, so callers log through
 * IAnalyticsLogger while the base makes the static calls into Java.
 */
#pragma once

#include "services/IAnalyticsLogger.h"
#include "services/PluginAndroid.h"

namespace ZivGames::NativePlugins {

// An analytics back end through "FasterLoggerPluginBridgeInterface".
class FasterLoggerAndroid : public IAnalyticsLogger, public PluginAndroid {
public:
    FasterLoggerAndroid();

    void LogEvent(const std::string& eventId, const std::map<std::string, std::string>& parameters,
                  int eventRevision) override;
};

}  // namespace ZivGames::NativePlugins
