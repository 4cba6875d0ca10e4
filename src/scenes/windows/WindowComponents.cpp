/*
 * Registers four window component types by class. The pan transition's motion helper is not among
 * them: it is added from code, with a callback that its constructor requires.
 */
#include "scenes/windows/WindowComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "scenes/windows/FriendlyPopupWindowController.h"
#include "scenes/windows/RotationCoverAnimation.h"
#include "scenes/windows/WindowTransitionController.h"
#include "scenes/windows/WindowsManager.h"

namespace ZivGames {

void RegisterWindowComponents(Platform::ComponentRegistry& registry) {
    registry.Register<WindowsManager>();
    registry.Register<WindowTransitionController>();
    registry.Register<FriendlyPopupWindowController>();
    registry.Register<RotationCoverAnimation>();
}

}  // namespace ZivGames
