#pragma once

#include <functional>

#include "player/ToolData.h"

namespace VoxelEngine {
class IBlockListener;
class World;
}  // namespace VoxelEngine

namespace VoxelGame {

// What the session uses of the player's skills component, found on the session's player object.
class ICharacterSkills {
public:
    virtual ~ICharacterSkills() = default;

    virtual void Init(VoxelEngine::World& world) = 0;
    virtual void RegisterBlockListener(VoxelEngine::IBlockListener& listener) = 0;
    virtual void UnregisterBlockListener(VoxelEngine::IBlockListener& listener) = 0;
    // The callback runs in every frame in which the player is at y <= 0. Gives the id that
    // removes it.
    virtual int AddRespawnPlayer(std::function<void()> callback) = 0;
    virtual void RemoveRespawnPlayer(int id) = 0;
    virtual ToolData::Tools CurrentToolSelected() const = 0;
};

}  // namespace VoxelGame
