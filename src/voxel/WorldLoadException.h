#pragma once

#include <stdexcept>

namespace VoxelEngine {

// A world file or packed world that could not be read; carries the cause's message.
class WorldLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace VoxelEngine
