/*
 * Picks an unused name beside a save, then renames or copies the save to it.
 */
#include "voxel/DamagedSaveFile.h"

#include <string>
#include <system_error>

namespace VoxelEngine {

std::filesystem::path DamagedSaveFile::FreeName(const std::filesystem::path& save) {
    std::filesystem::path name = save;
    name += Suffix;
    // symlink_status does not follow links, so a dangling link also counts as taken.
    for (int number = 1; std::filesystem::exists(std::filesystem::symlink_status(name)); ++number) {
        name = save;
        name += std::string(Suffix) + "." + std::to_string(number);
    }
    return name;
}

std::filesystem::path DamagedSaveFile::Keep(const std::filesystem::path& save) {
    const std::filesystem::path kept = FreeName(save);
    std::filesystem::rename(save, kept);
    return kept;
}

std::filesystem::path DamagedSaveFile::KeepCopy(const std::filesystem::path& save) {
    const std::filesystem::path kept = FreeName(save);
    try {
        std::filesystem::copy_file(save, kept);
    } catch (const std::filesystem::filesystem_error& e) {
        // On file_exists the file at that name is not this copy's, so it must stay; other errors
        // may leave a partial copy.
        if (e.code() != std::errc::file_exists) {
            std::error_code ignored;
            // The error_code overload does not throw, so the copy's error is the one rethrown.
            std::filesystem::remove(kept, ignored);
        }
        throw;
    }
    return kept;
}

}  // namespace VoxelEngine
