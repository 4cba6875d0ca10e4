#include "render/RenderGameComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "render/ChunkObject.h"

namespace VoxelEngine {

void RegisterRenderGameComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ChunkObject>();
}

}  // namespace VoxelEngine
