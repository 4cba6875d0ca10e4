/*
 * Takes the lock file beside a world for as long as the WorldLock lives, and turns the lock's
 * state into a choice: go on, refuse with an exception, or warn and go on.
 */
#include "WorldLock.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Tarrowind {

namespace {

std::filesystem::path LockPath(const std::filesystem::path& worldFile) {
    std::filesystem::path path = worldFile;
    // Appends to the whole name and keeps the extension: `a.world` gives `a.world.lock`.
    path += ".lock";
    return path;
}

}  // namespace

WorldLock::WorldLock(const std::filesystem::path& worldFile, std::string_view worldName)
    : _lock(LockPath(worldFile)) {
    switch (_lock.GetState()) {
        case Platform::FileLock::State::Held:
            break;
        case Platform::FileLock::State::HeldElsewhere:
            throw WorldInUseError(
                fmt::format("the world {} is open in another tarrowind process (it holds {})",
                            worldName, _lock.Path().string()));
        case Platform::FileLock::State::Failed:
            Platform::Log::Warning("[Voxel] The world {} is not locked: {}", worldName,
                                   _lock.Error());
            break;
    }
}

}  // namespace Tarrowind
