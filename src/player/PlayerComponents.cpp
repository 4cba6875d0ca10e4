#include "player/PlayerComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "player/FirstPersonController.h"
#include "player/FlyButtonHandler.h"
#include "player/FlyToggleKey.h"
#include "player/Hitbox.h"
#include "player/JumpButtonHandler.h"
#include "player/LongPressFeedBackController.h"
#include "player/SetupImageAlphaTest.h"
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
}

}  // namespace VoxelEngine
