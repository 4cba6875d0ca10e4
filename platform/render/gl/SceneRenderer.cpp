/*
 * Collects what an engine's scene has to draw and renders it with the game's camera, then lays the
 * user interface over it. A frame is Prepare, which picks the camera and gathers the items,
 * followed by Draw; Install makes the engine's render stage run both. Capture uses the same
 * renderer and item list to draw a camera into an off-screen target and read it back as an image.
 */
#include "platform/render/gl/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraCapture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/ui/UiSystem.h"

namespace Platform::GL {

SceneRenderer::SceneRenderer(Engine& engine, Ui::UiSystem* ui)
    : _engine(engine),
      _interface(ui),
      _renderer([&engine](std::string_view name) { return engine.Assets().Find<Texture>(name); }) {
    // The handler holds this object's address, so the destructor takes it out again.
    CameraCapture::Install(
        [this](Camera& camera, int width, int height) { return Capture(camera, width, height); });
}

SceneRenderer::~SceneRenderer() {
    CameraCapture::Install({});
    // The render stage is cleared only if Install set it, which leaves a stage set by others
    // alone.
    if (_installed) {
        _engine.renderStage = nullptr;
    }
}

void SceneRenderer::Install(RenderTarget& target) {
    // The target is held by reference and has to outlive the installed stage.
    _engine.renderStage = [this, &target] { RenderFrame(target); };
    _installed = true;
}

void SceneRenderer::RenderFrame(RenderTarget& target) {
    Prepare(target);
    Draw(target);
}

void SceneRenderer::Prepare(const RenderTarget& target) {
    // Kept for Draw, so both halves use the same camera; null makes Draw clear to black.
    _frameCamera = FrameCamera();
    if (_frameCamera == nullptr) {
        return;
    }
    GatherItems();
    _renderer.Prepare(*_frameCamera, _items, target);
}

void SceneRenderer::Draw(RenderTarget& target) {
    if (_frameCamera != nullptr) {
        _renderer.Draw(target);
    } else {
        target.Bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawInterface(target);
}

Camera* SceneRenderer::FrameCamera() const {
    Camera* main = Camera::Main();
    // The main camera is shared between engines, so it counts only if it belongs to this one.
    if (main != nullptr && &main->GetEngine() == &_engine) {
        return main;
    }
    // Only without a main camera, which the game always has, or beside another engine's.
    Camera* first = nullptr;
    for (Camera* camera : _engine.FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) {
            continue;
        }
        if (camera->Object().Tag() == "MainCamera") {
            return camera;
        }
        // Remembers the first active camera, used if no later one carries the tag.
        first = first != nullptr ? first : camera;
    }
    return first;
}

std::optional<Image> SceneRenderer::Capture(Camera& camera, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Cannot capture the camera at {} x {}", width, height);
        return std::nullopt;
    }
    // Rendering sets the camera's pixel size to the target's, so the old values are saved here and
    // put back after the try block, also when the capture fails.
    const int pixelWidth = camera.PixelWidth();
    const int pixelHeight = camera.PixelHeight();
    const float aspect = camera.Aspect();
    std::optional<Image> image;
    try {
        FrameTarget target(width, height);
        GatherItems();
        _renderer.Render(camera, _items, target);
        image = target.ReadImage();
    } catch (const std::exception& e) {
        Log::Error("Cannot capture the camera at {} x {}: {}", width, height, e.what());
    }
    camera.SetPixelSize(pixelWidth, pixelHeight);
    camera.SetAspect(aspect);
    return image;
}

int SceneRenderer::AddDrawSource(DrawSource source) {
    _sources.push_back({_nextSourceId, std::move(source)});
    // Gives the id just stored, then raises the counter, so a removed source's id is not handed
    // out again.
    return _nextSourceId++;
}

void SceneRenderer::RemoveDrawSource(int id) {
    std::erase_if(_sources, [id](const Source& source) { return source.Id == id; });
}

void SceneRenderer::GatherItems() {
    _items.clear();
    // Renderers with nothing to draw, such as those of chunks of air, are left out at once.
    for (MeshRenderer* renderer : MeshRenderer::Enabled()) {
        if (!renderer->DrawnMesh().IsEmpty() && &renderer->GetEngine() == &_engine) {
            _items.push_back(Renderer::ItemOf(*renderer));
        }
    }
    // Sources append to the same list, after the scene's own renderers and in the order they were
    // added.
    for (const Source& source : _sources) {
        source.Gather(_items);
    }
}

void SceneRenderer::DrawInterface(RenderTarget& target) {
    if (_interface == nullptr) {
        return;
    }
    // Set before the draw list is built, so that the list is made for this target's size.
    _interface->SetScreenSize({target.Width(), target.Height()});
    _ui.Draw(_interface->BuildDrawList(), target);
}

}  // namespace Platform::GL
