/*
 * Enters the particle effect, mesh renderer and box mesh types in the caller's registry, so it
 * must run before they are looked up there.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace Platform {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<ParticleEffect>();
    registry.Register<MeshRenderer>();
    registry.Register<BoxMesh>();
}

}  // namespace Platform
