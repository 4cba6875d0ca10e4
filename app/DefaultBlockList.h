#pragma once

#include <memory>
#include <stdexcept>

namespace Platform {
class Engine;
}

namespace VoxelEngine {
class BlockBaseList;
}

namespace Tarrowind {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The default world's block list from the source tree's content, added to the engine's assets
// under "BlockBaseList". Until bundles exist, the particle and model templates it names stand
// in empty. Throws ContentError naming the file when it is missing or broken.
std::shared_ptr<VoxelEngine::BlockBaseList> LoadDefaultBlockList(Platform::Engine& engine);

}  // namespace Tarrowind
