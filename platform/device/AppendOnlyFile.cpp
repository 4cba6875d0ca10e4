/*
 * Appends text under a lock, opening the file anew on each call.
 */
#include "platform/device/AppendOnlyFile.h"

#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace Platform {

void AppendOnlyFile::Append(std::string_view lines) {
    std::lock_guard guard(_lock);
    std::error_code error;
    std::filesystem::create_directories(_path.parent_path(), error);
    std::ofstream file(_path, std::ios::binary | std::ios::app);
    file.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    file.flush();
    // One check covers opening, writing and flushing; a folder that could not be created shows up
    // here too.
    if (!file) {
        Log::Error("[NativePlugins] Cannot append to {}", _path.string());
    }
}

}  // namespace Platform
