#pragma once

#include <functional>
#include <optional>

#include "platform/io/Png.h"

namespace Platform {

class Camera;

// Takes one picture of what a camera sees, through the render backend that installs itself here.
// Main thread only.
class CameraCapture {
public:
    // Renders the camera once into an off-screen target of width × height with a 32-bit depth
    // buffer, reads it back and gives the camera its own target again; nothing when it cannot.
    using Renderer = std::function<std::optional<Image>(Camera& camera, int width, int height)>;

    // An empty renderer uninstalls.
    static void Install(Renderer renderer);
    static bool IsInstalled();
    // Nothing when no backend is installed or it cannot take the picture.
    static std::optional<Image> Render(Camera& camera, int width, int height);
};

}  // namespace Platform
