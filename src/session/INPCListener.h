#pragma once

#include <string>

namespace VoxelGame {

// Told when the player touches a character; the name is the character's object name.
class INPCListener {
public:
    virtual ~INPCListener() = default;

    virtual void OnNpcInteraction(const std::string& npc) = 0;
};

}  // namespace VoxelGame
