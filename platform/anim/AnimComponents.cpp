/*
 * Registers the clip player with the component registry the caller passes in.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/ComponentRegistry.h"

namespace Platform {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<ClipPlayer>();
}

}  // namespace Platform
