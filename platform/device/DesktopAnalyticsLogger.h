#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/device/AppendOnlyFile.h"
#include "platform/device/NativeClassRegistry.h"

namespace Platform {

// An analytics back end on the desktop: one JSON line per event, {"name", "parameters",
// "revision", "time"}, appended to its own file in the data folder.
class DesktopAnalyticsLogger {
public:
    DesktopAnalyticsLogger(const std::filesystem::path& dataFolder, const std::string& fileName);

    // LogEvent.
    static NativeMethods Methods(std::shared_ptr<DesktopAnalyticsLogger> logger);

    void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters,
                  int revision, std::chrono::system_clock::time_point time);
    const std::filesystem::path& File() const { return _file.Path(); }

private:
    AppendOnlyFile _file;
};

}  // namespace Platform
