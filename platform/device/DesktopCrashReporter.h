#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/AppendOnlyFile.h"
#include "platform/device/NativeClassRegistry.h"

namespace Platform {

// The crash reporter on the desktop: breadcrumbs, handled exceptions, the user id and keys as
// lines of "CrashLog.txt" in the data folder, "<UTC time> <kind> <text>"; the lines of a stack
// follow its exception, indented.
class DesktopCrashReporter {
public:
    static constexpr const char* FileName = "CrashLog.txt";

    explicit DesktopCrashReporter(const std::filesystem::path& dataFolder);

    // log, logException, setUserId, setString.
    static NativeMethods Methods(std::shared_ptr<DesktopCrashReporter> reporter);

    void Log(const std::string& tag, const std::string& message);
    void LogException(const std::string& firstLine, const std::string& message,
                      const std::string& stack);
    void SetUserId(const std::string& id);
    void SetString(const std::string& key, const std::string& value);
    const std::filesystem::path& File() const { return _file.Path(); }

private:
    void Write(std::string_view kind, const std::string& text, const std::string& detail = {});

    AppendOnlyFile _file;
};

}  // namespace Platform
