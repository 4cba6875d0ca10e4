#pragma once

#include <filesystem>
#include <string_view>

namespace VoxelEngine {

// A save file that did not load whole, kept beside itself so that the next save cannot take
// the player's bytes: "<name>.damaged", or "<name>.damaged.1", ".2" and on when that is taken.
// Both operations throw std::filesystem::filesystem_error.
class DamagedSaveFile {
public:
    static constexpr std::string_view Suffix = ".damaged";

    // The first of the names that no file has.
    static std::filesystem::path FreeName(const std::filesystem::path& save);
    // Renames the save to its free name; that path.
    static std::filesystem::path Keep(const std::filesystem::path& save);
    // Copies the save to its free name, leaving it in place; that path. A failed copy leaves
    // nothing behind.
    static std::filesystem::path KeepCopy(const std::filesystem::path& save);
};

}  // namespace VoxelEngine
