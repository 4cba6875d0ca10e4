#pragma once

#include <map>
#include <string>
#include <string_view>

#include "player/ToolData.h"
#include "voxel/BlockType.h"

namespace VoxelEngine {

// Counts one world visit's block, tool and character interactions and sends them at its end.
class IAnalyticsController {
public:
    using Tools = VoxelGame::ToolData::Tools;

    virtual ~IAnalyticsController() = default;

    virtual void SetLoadingTime(long long milliseconds) = 0;
    virtual void StartFlyTimer() = 0;
    virtual void StopFlyTimer() = 0;
    // `blockType` is the BlockType name.
    virtual void BlockAdded(std::string_view blockType, Tools currentTool) = 0;
    virtual void BlockRemoved(std::string_view blockType, Tools currentTool) = 0;
    virtual void MultipleBlocksRemoved(const std::map<BlockType, int>& counts,
                                       Tools currentTool) = 0;
    virtual void NpcInteractionMade(const std::string& npc) = 0;
    virtual void ToolSelected(Tools tool) = 0;
    virtual void SendAnalyticsEvents(const std::string& worldId, float farClipPlane) = 0;
};

}  // namespace VoxelEngine
