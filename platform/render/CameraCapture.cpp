/*
 * Holds a single render callback for the whole process and forwards each picture request to it,
 * answering nullopt while the callback is empty.
 */
#include "platform/render/CameraCapture.h"

namespace Platform {
namespace {

CameraCapture::Renderer& Installed() {
    static CameraCapture::Renderer renderer;
    return renderer;
}

}  // namespace

void CameraCapture::Install(Renderer renderer) {
    Installed() = std::move(renderer);
}

bool CameraCapture::IsInstalled() {
    return static_cast<bool>(Installed());
}

std::optional<Image> CameraCapture::Render(Camera& camera, int width, int height) {
    if (!IsInstalled()) {
        return std::nullopt;
    }
    return Installed()(camera, width, height);
}

}  // namespace Platform
