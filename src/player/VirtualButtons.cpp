/*
 * Registers missing button names and remembers them, so that only those are removed later.
 */
#include "player/VirtualButtons.h"

namespace VoxelEngine {

void VirtualButtons::Register(Platform::VirtualInput& input, const std::string& name) {
    if (!input.ButtonExists(name)) {
        input.RegisterButton(name);
        _owned.push_back(name);
    }
}

// Clearing the list makes a second call do nothing and lets the object register names again.
void VirtualButtons::UnregisterAll(Platform::VirtualInput& input) {
    for (const std::string& name : _owned) {
        input.UnregisterButton(name);
    }
    _owned.clear();
}

}  // namespace VoxelEngine
