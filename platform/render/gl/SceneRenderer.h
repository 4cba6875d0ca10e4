#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/io/Png.h"
#include "platform/render/gl/DrawItem.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/UiRenderer.h"

namespace Platform {
class Camera;
class Engine;
}  // namespace Platform

namespace Platform::Ui {
class UiSystem;
}

namespace Platform::GL {

class RenderTarget;

// Draws an engine's frames: what its camera sees of the enabled mesh renderers on active
// objects, then the interface over it. While it lives it is the process's camera capture, and
// once installed the engine's render stage. Needs a current context for its whole life.
class SceneRenderer {
public:
    // Adds the items of what draws without a MeshRenderer; called before every culling pass.
    using DrawSource = std::function<void(std::vector<DrawItem>& items)>;

    // Textures come from the engine's assets; the interface from `ui` when given.
    explicit SceneRenderer(Engine& engine, Ui::UiSystem* ui = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // From now on the engine's render stage draws each frame into the target, which must
    // outlive this renderer or the next Install.
    void Install(RenderTarget& target);
    // Prepare, then Draw.
    void RenderFrame(RenderTarget& target);
    // The CPU side of a frame: gathers the items, culls and sorts them for FrameCamera().
    void Prepare(const RenderTarget& target);
    // Clears and draws the prepared scene (black without a camera), then the interface, which
    // gets the target's size as its screen size. Returns before the GPU has finished.
    void Draw(RenderTarget& target);

    // This engine's main camera, else its first enabled camera, or null.
    Camera* FrameCamera() const;
    // The camera alone, without the interface, into an off-screen width × height target with a
    // 32-bit depth buffer; the camera keeps its own pixel size and aspect. Nothing, with an
    // error logged, for a size the driver refuses.
    std::optional<Image> Capture(Camera& camera, int width, int height);

    // The id removes it.
    int AddDrawSource(DrawSource source);
    void RemoveDrawSource(int id);

    // Of the last prepared frame.
    const RenderStats& Stats() const { return _renderer.Stats(); }
    int InterfaceDrawCalls() const { return _ui.DrawCalls(); }
    // The revision of the mesh's GPU copy; 0 when it has none.
    std::uint64_t UploadedRevision(const Mesh& mesh) const {
        return _renderer.UploadedRevision(mesh);
    }

private:
    struct Source {
        int Id;
        DrawSource Gather;
    };

    void GatherItems();
    void DrawInterface(RenderTarget& target);

    Engine& _engine;
    Ui::UiSystem* _interface;
    Renderer _renderer;
    UiRenderer _ui;
    std::vector<Source> _sources;
    int _nextSourceId = 1;
    std::vector<DrawItem> _items;
    Camera* _frameCamera = nullptr;
    bool _installed = false;
};

}  // namespace Platform::GL
