/*
 * Redirects the process's data, config and cache paths into a temporary folder for the length of a
 * scope.
 */
#pragma once

#include <filesystem>

#include "platform/io/AppPaths.h"
#include "platform/io/TempFolder.h"

namespace VoxelEngine {

// A fresh temporary folder made the process's data folder while this lives.
class ScopedDataFolder {
public:
    ScopedDataFolder() : _previous(Platform::AppPaths::Current()) {
        Platform::AppPaths::SetCurrent(
            Platform::AppPaths(_folder / "data", _folder / "config", _folder / "cache"));
    }
    // The body runs before the members are destroyed, so the old paths are back before the folder
    // object goes.
    ~ScopedDataFolder() { Platform::AppPaths::SetCurrent(_previous); }
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

    std::filesystem::path Data() const { return _folder / "data"; }

private:
    Platform::TempFolder _folder;
    Platform::AppPaths _previous;
};

}  // namespace VoxelEngine
