#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace VoxelGame {

// Makes the screenshot component known to scenes as "VoxelGame.CaptureScreenshot".
void RegisterCaptureScreenshotComponents(Platform::ComponentRegistry& registry);

}  // namespace VoxelGame
