/*
 * Locates the packaged data relative to the running executable, found through Linux's
 * /proc/self/exe, or falls back to a compile-time path.
 */
#include "PackagedDataFolder.h"

#include <system_error>

namespace Tarrowind {

std::filesystem::path FindPackagedDataFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // For /usr/bin/game this gives /usr/share/tarrowind.
        const std::filesystem::path installed =
            (executable.parent_path() / ".." / "share" / "tarrowind").lexically_normal();
        if (std::filesystem::is_directory(installed, error)) {
            return installed;
        }
    }
    return TARROWIND_BUILD_PACKAGED_DATA;
}

}  // namespace Tarrowind
