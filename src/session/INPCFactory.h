#pragma once

#include <functional>
#include <string>

#include "platform/core/Task.h"

namespace VoxelEngine {
class World;
}

namespace VoxelGame {

class INPCListener;

// The character factory of the world scene, found on the session's factory object.
class INPCFactory {
public:
    virtual ~INPCFactory() = default;

    // Starts populating the world on the factory's own component and gives that task.
    // `npcsAsset` names an NPCsData asset; onProgress receives values from startProgress to
    // startProgress + maxProgress.
    virtual Platform::TaskHandle Create(VoxelEngine::World& world, const std::string& npcsAsset,
                                        float startProgress, float maxProgress,
                                        INPCListener& listener,
                                        std::function<void(float)> onProgress) = 0;
};

}  // namespace VoxelGame
