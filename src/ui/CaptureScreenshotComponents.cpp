/*
 * Connects the screenshot component to a component registry, keeping callers free of its header.
 */
#include "ui/CaptureScreenshotComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "ui/CaptureScreenshot.h"

namespace VoxelGame {

void RegisterCaptureScreenshotComponents(Platform::ComponentRegistry& registry) {
    registry.Register<CaptureScreenshot>();
}

}  // namespace VoxelGame
