/*
 * Passes the registry one component class after another, each as a template argument with no other
 * data, so the function keeps no state and creates no component itself. A class is known here only
 * through its header, so adding a component takes both an include and a Register call.
 */
#include "player/PlayerComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "player/CharacterSkills.h"
#include "player/CharacterSoundController.h"
#include "player/CharacterToolDrill.h"
#include "player/CharacterToolNone.h"
#include "player/CharacterToolPickaxe.h"
#include "player/CharacterToolTNT.h"
#include "player/FirstPersonController.h"
#include "player/FlyButtonHandler.h"
#include "player/FlyToggleKey.h"
#include "player/Hitbox.h"
#include "player/JumpButtonHandler.h"
#include "player/LongPressFeedBackController.h"
#include "player/SetupImageAlphaTest.h"
#include "player/TouchControlsVisibility.h"
#include "player/VirtualJoystickController.h"
#include "player/VoxelInputEvents.h"

namespace VoxelEngine {

void RegisterPlayerComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Hitbox>();
    registry.Register<SetupImageAlphaTest>();
    registry.Register<JumpButtonHandler>();
    registry.Register<FlyButtonHandler>();
    registry.Register<VirtualJoystickController>();
    registry.Register<LongPressFeedBackController>();
    registry.Register<Events::VoxelInputEvents>();
    registry.Register<FirstPersonController>();
    registry.Register<FlyToggleKey>();
    registry.Register<TouchControlsVisibility>();
    // The character classes live in VoxelGame, outside the namespace of this function, so they are
    // written with their qualified names.
    registry.Register<VoxelGame::Character::CharacterSkills>();
    registry.Register<VoxelGame::Character::CharacterSoundController>();
    registry.Register<VoxelGame::Character::CharacterToolNone>();
    registry.Register<VoxelGame::Character::CharacterToolPickaxe>();
    registry.Register<VoxelGame::Character::CharacterToolDrill>();
    registry.Register<VoxelGame::Character::CharacterToolTNT>();
}

}  // namespace VoxelEngine
