#pragma once

#include <string>
#include <vector>

#include "platform/input/VirtualInput.h"

namespace VoxelEngine {

// The virtual buttons a control registers for itself: names already registered by another
// control are shared, and only the ones it registered go away with it.
class VirtualButtons {
public:
    void Register(Platform::VirtualInput& input, const std::string& name);
    void UnregisterAll(Platform::VirtualInput& input);

private:
    std::vector<std::string> _owned;
};

}  // namespace VoxelEngine
