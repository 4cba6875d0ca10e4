#pragma once

#include "player/CharacterTool.h"

namespace VoxelGame::Character {

// The empty hand: the base behaviour, which neither places nor removes anything by itself.
class CharacterToolNone : public CharacterTool {};

}  // namespace VoxelGame::Character
