#pragma once

namespace VoxelGame {

// CharacterToolsController::ToolData, through `using ToolData = VoxelGame::ToolData;`.
struct ToolData {
    // The names double as the "toolType" text of the tool analytics.
    enum class Tools : int { None = 0, Pickaxe = 1, TNT = 2, Drill = 3, Portal = 4 };
};

}  // namespace VoxelGame
