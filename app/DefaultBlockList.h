#pragma once

#include <memory>
#include <stdexcept>
#include <string>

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

// Opens a built-in bundle from the packaged data folder into the bundle cache, once, where the
// engine's asset lookup finds its assets. Throws ContentError naming the bundle file when it is
// missing or damaged.
void OpenBuiltinBundle(const std::string& name);

// The block list the built-in worlds share, "BlockBaseList", with its model and particle
// templates: the built-in world bundle is opened from the packaged data folder into the bundle
// cache, where the engine's asset lookup finds them. Throws ContentError naming the bundle file
// when it is missing or damaged.
std::shared_ptr<VoxelEngine::BlockBaseList> LoadDefaultBlockList(Platform::Engine& engine);

}  // namespace Tarrowind
