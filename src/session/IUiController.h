#pragma once

#include <memory>

namespace VoxelGame {

class BlockSelectionData;

// The in-game interface of the world scene, found on the session's interface object.
class IUiController {
public:
    virtual ~IUiController() = default;

    // Wires the panels once, with the world's block bar; null when the world names none.
    virtual void Setup(std::shared_ptr<const BlockSelectionData> blockSelectionData) = 0;
};

}  // namespace VoxelGame
