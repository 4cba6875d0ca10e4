#pragma once

#include <map>
#include <string>

namespace ZivGames::NativePlugins {

// One analytics back end.
class IAnalyticsLogger {
public:
    virtual ~IAnalyticsLogger() = default;

    // `parameters`: each parameter's name to its encoded value as JSON text.
    virtual void LogEvent(const std::string& eventId,
                          const std::map<std::string, std::string>& parameters,
                          int eventRevision) = 0;
};

}  // namespace ZivGames::NativePlugins
