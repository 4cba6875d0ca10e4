#pragma once

#include <stdexcept>

namespace VoxelEngine {

// The counterpart of WorldLoadException for saving. Saves report I/O failures as
// std::filesystem::filesystem_error instead; nothing raises this yet.
class WorldSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace VoxelEngine
