#include "session/UnsoundSaveFile.h"

#include <fmt/format.h>

#include <system_error>

#include "platform/core/Log.h"
#include "voxel/DamagedSaveFile.h"

namespace VoxelEngine {

std::optional<std::string> UnsoundSaveFile::KeepUnloaded(const std::filesystem::path& save,
                                                         const std::string& reason) {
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
        return fmt::format(
            "Your save could not be read: it was kept as {} and the world starts afresh.",
            kept.filename().string());
    } catch (const std::filesystem::filesystem_error& e) {
        Platform::Log::Error("[Voxel] Damaged save {} not kept: {}", save.string(), e.what());
        return "Your save could not be read, nor kept aside: the world starts afresh.";
    }
}

std::string UnsoundSaveFile::KeepShort(const std::filesystem::path& save,
                                       std::uint64_t missingBytes) {
    try {
        const std::filesystem::path kept = DamagedSaveFile::KeepCopy(save);
        Platform::Log::Warning(
            "[Voxel] Save file {} lacks {} bytes of block data: the missing blocks read as dirt; "
            "a copy is kept as {}",
            save.string(), missingBytes, kept.string());
        return fmt::format(
            "Your save was cut short: the missing part is dirt, and a copy was kept as {}.",
            kept.filename().string());
    } catch (const std::filesystem::filesystem_error& e) {
        Platform::Log::Error(
            "[Voxel] Save file {} lacks {} bytes of block data: the missing blocks read as dirt; "
            "no copy kept: {}",
            save.string(), missingBytes, e.what());
        return "Your save was cut short: the missing part is dirt, and no copy could be kept.";
    }
}

}  // namespace VoxelEngine
