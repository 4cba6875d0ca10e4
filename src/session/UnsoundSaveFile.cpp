/*
 * Keeps the bytes of a save that loaded badly and turns the outcome into a notice key plus a file
 * name. A save that failed outright is moved aside, while one that loaded short is copied, so the
 * file in use stays in place. Filesystem errors from the keeping step become a "not kept" notice
 * instead of stopping the load.
 */
#include "session/UnsoundSaveFile.h"

#include <system_error>

#include "platform/core/Log.h"
#include "voxel/DamagedSaveFile.h"

namespace VoxelEngine {

std::string SaveFileNotice::Format(std::string text) const {
    // Only the first "{0}" is filled; a text without one comes back unchanged.
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, keptFile);
    }
    return text;
}

std::optional<SaveFileNotice> UnsoundSaveFile::KeepUnloaded(const std::filesystem::path& save,
                                                            const std::string& reason) {
    // With an error code the query doesn't throw. A status that can't be read is neither not_found
    // nor regular, so it ends in the warning below. Links are not followed: a link to a good file
    // counts as not regular and stays where it is.
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::symlink_status(save, code);
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        Platform::Log::Warning("[Voxel] Save file not loaded: {}", reason);
        return std::nullopt;
    }
    Platform::Log::Error("[Voxel] Save file not loaded: {}", reason);
    try {
        const std::filesystem::path kept = DamagedSaveFile::Keep(save);
        Platform::Log::Warning("[Voxel] Damaged save {} kept as {}", save.string(), kept.string());
        // Only the file name goes to the player; the log line above has the full path.
        return SaveFileNotice{SaveFileNotice::SaveKept, kept.filename().string()};
    } catch (const std::filesystem::filesystem_error& e) {
        Platform::Log::Error("[Voxel] Damaged save {} not kept: {}", save.string(), e.what());
        return SaveFileNotice{SaveFileNotice::SaveNotKept, {}};
    }
}

SaveFileNotice UnsoundSaveFile::KeepShort(const std::filesystem::path& save,
                                          std::uint64_t missingBytes) {
    try {
        const std::filesystem::path kept = DamagedSaveFile::KeepCopy(save);
        Platform::Log::Warning(
            "[Voxel] Save file {} lacks {} bytes of block data: the missing blocks read as dirt; "
            "a copy is kept as {}",
            save.string(), missingBytes, kept.string());
        return {SaveFileNotice::ShortSaveKept, kept.filename().string()};
    } catch (const std::filesystem::filesystem_error& e) {
        Platform::Log::Error(
            "[Voxel] Save file {} lacks {} bytes of block data: the missing blocks read as dirt; "
            "no copy kept: {}",
            save.string(), missingBytes, e.what());
        // The empty name goes with a key for the case where no copy exists, and the session
        // carries on with the short save.
        return {SaveFileNotice::ShortSaveNotKept, {}};
    }
}

}  // namespace VoxelEngine
