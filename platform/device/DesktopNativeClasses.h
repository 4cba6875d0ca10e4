#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace Platform {

// Registers the desktop native plugin classes under "<packageName>.<class name>" with their
// files in `dataFolder`, replacing earlier registrations, and shows, on a worker thread, the
// notifications that fell due while the game was not running.
class DesktopNativeClasses {
public:
    static void Register(const std::string& packageName, const std::filesystem::path& dataFolder);
    static void Unregister(const std::string& packageName);
};

}  // namespace Platform
