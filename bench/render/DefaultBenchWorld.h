#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "voxel/BlockBaseList.h"
#include "voxel/World.h"

namespace VoxelEngine {

// The default world (24 x 4 x 24 chunks) from the hills-and-caves generator, with its trees in
// the same places every run, and the default block list as the engine's catalogue.
class DefaultBenchWorld {
public:
    DefaultBenchWorld();

    bool HasCatalogue() const { return _blockList != nullptr; }
    Platform::Engine& GetEngine() { return _engine; }
    World& Get() { return _world; }

private:
    void Run(Platform::Component& owner, Platform::Task task);

    Platform::Engine _engine;
    std::shared_ptr<BlockBaseList> _blockList;
    World _world{"default", "", 24, 4, 24};
};

}  // namespace VoxelEngine
