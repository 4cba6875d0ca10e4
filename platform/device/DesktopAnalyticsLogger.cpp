/*
 * Turns a LogEvent call from the native method table into one JSON object and appends it to the
 * logger's file. The time is taken when the call arrives, not passed by the caller.
 */
#include "platform/device/DesktopAnalyticsLogger.h"

#include <nlohmann/json.hpp>

#include "platform/device/UtcTimestamp.h"

namespace Platform {

DesktopAnalyticsLogger::DesktopAnalyticsLogger(const std::filesystem::path& dataFolder,
                                               const std::string& fileName)
    : _file(dataFolder / fileName) {}

NativeMethods DesktopAnalyticsLogger::Methods(std::shared_ptr<DesktopAnalyticsLogger> logger) {
    // The lambda holds a shared_ptr, so the logger lives as long as a copy of the method does.
    return {{"LogEvent", [logger](const NativeArguments& arguments) {
                 using Parameters = std::map<std::string, std::string>;
                 logger->LogEvent(ArgumentAt<std::string>(arguments, 0),
                                  ArgumentAt<Parameters>(arguments, 1),
                                  ArgumentAt<int>(arguments, 2), std::chrono::system_clock::now());
                 return NativeValue{};
             }}};
}

void DesktopAnalyticsLogger::LogEvent(const std::string& name,
                                      const std::map<std::string, std::string>& parameters,
                                      int revision, std::chrono::system_clock::time_point time) {
    const nlohmann::json line = {{"name", name},
                                 {"parameters", parameters},
                                 {"revision", revision},
                                 {"time", UtcTimestamp(time)}};
    // dump() without an indent escapes line breaks inside strings, so an event always stays on one
    // line.
    _file.Append(line.dump() + "\n");
}

}  // namespace Platform
