#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "platform/io/FileLock.h"

namespace Tarrowind {

// Another process has the world open.
class WorldInUseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps other tarrowind processes off a world file while it is open for play or edit, through
// the lock file "<world file>.lock" beside it. A lock file that cannot be made is logged as a
// warning, and the world opens unlocked.
class WorldLock {
public:
    // Throws WorldInUseError naming the world when another process holds the lock.
    WorldLock(const std::filesystem::path& worldFile, std::string_view worldName);

private:
    Platform::FileLock _lock;
};

}  // namespace Tarrowind
