#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace VoxelEngine {

// The one line the loading screen shows about an unsound save: the key of its text, whose "{0}"
// stands for the file name of the kept bytes (empty when nothing was kept).
struct SaveFileNotice {
    static constexpr const char* SaveKept = "LoadingNoticeSaveKept";
    static constexpr const char* SaveNotKept = "LoadingNoticeSaveNotKept";
    static constexpr const char* ShortSaveKept = "LoadingNoticeSaveShortKept";
    static constexpr const char* ShortSaveNotKept = "LoadingNoticeSaveShortNotKept";
    static constexpr const char* Keys[] = {SaveKept, SaveNotKept, ShortSaveKept, ShortSaveNotKept};

    std::string key;
    std::string keptFile;

    // The text with the file name in place of "{0}".
    std::string Format(std::string text) const;
};

// What the session does with a save file that did not load whole: it logs why, keeps the
// player's bytes beside the file (DamagedSaveFile), and gets the notice the loading screen
// shows about it.
class UnsoundSaveFile {
public:
    // After the save failed to load for `reason`: a regular file is renamed aside, so that the
    // world starts from its other sources and the next save cannot overwrite it. Nothing to
    // tell when there is no save file yet; anything else in its place is only logged.
    static std::optional<SaveFileNotice> KeepUnloaded(const std::filesystem::path& save,
                                                      const std::string& reason);
    // After the save loaded `missingBytes` short (those blocks read as dirt): a copy is kept,
    // since the next save makes the dirt permanent.
    static SaveFileNotice KeepShort(const std::filesystem::path& save, std::uint64_t missingBytes);
};

}  // namespace VoxelEngine
