#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace VoxelEngine {

// What the session does with a save file that did not load whole: it logs why, keeps the
// player's bytes beside the file (DamagedSaveFile), and gets the one line the loading screen
// shows about it.
class UnsoundSaveFile {
public:
    // After the save failed to load for `reason`: a regular file is renamed aside, so that the
    // world starts from its other sources and the next save cannot overwrite it. Nothing to
    // tell when there is no save file yet; anything else in its place is only logged.
    static std::optional<std::string> KeepUnloaded(const std::filesystem::path& save,
                                                   const std::string& reason);
    // After the save loaded `missingBytes` short (those blocks read as dirt): a copy is kept,
    // since the next save makes the dirt permanent.
    static std::string KeepShort(const std::filesystem::path& save, std::uint64_t missingBytes);
};

}  // namespace VoxelEngine
