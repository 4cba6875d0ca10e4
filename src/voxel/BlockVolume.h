#pragma once

namespace VoxelEngine {

// Which part of its cell a block fills.
enum class BlockVolume { Full = 0, HalfBottom = 1, HalfTop = 2 };

}  // namespace VoxelEngine
