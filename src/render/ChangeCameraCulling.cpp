/*
 * Swaps in a wider culling matrix before the camera culls and takes it back before it draws.
 * OnStart hooks both steps to the camera, _widened links them within a pass, and OnDestroy unhooks
 * them.
 */
#include "render/ChangeCameraCulling.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace VoxelEngine {

void ChangeCameraCulling::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_cullingFov", _cullingFov);
    visitor.Field("_camera", _camera);
}

void ChangeCameraCulling::OnStart() {
    // A camera set through the fields wins; otherwise the one on the same object is used, and
    // without either the component does nothing.
    if (!_camera) {
        _camera = Object().GetComponent<Platform::Camera>();
    }
    if (!_camera) {
        return;
    }
    // Both handlers capture this, so they must be removed before the component is gone.
    _preCullHandler =
        _camera->AddPreCullHandler([this](Platform::Camera& camera) { WidenCulling(camera); });
    _preRenderHandler =
        _camera->AddPreRenderHandler([this](Platform::Camera& camera) { RestoreCulling(camera); });
}

void ChangeCameraCulling::OnDestroy() {
    Unsubscribe();
}

void ChangeCameraCulling::WidenCulling(Platform::Camera& camera) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    // Only the field of view differs from the camera's own values; aspect and clip planes are
    // kept.
    const glm::mat4 projection = glm::perspective(glm::radians(_cullingFov), camera.Aspect(),
                                                  camera.NearClipPlane(), camera.FarClipPlane());
    camera.SetCullingMatrix(projection * camera.WorldToCameraMatrix());
    _widened = true;
}

// Also after a pass in which the component was disabled between culling and drawing.
void ChangeCameraCulling::RestoreCulling(Platform::Camera& camera) {
    if (_widened) {
        camera.ResetCullingMatrix();
        _widened = false;
    }
}

void ChangeCameraCulling::Unsubscribe() {
    if (_camera) {
        _camera->RemovePreCullHandler(_preCullHandler);
        _camera->RemovePreRenderHandler(_preRenderHandler);
    }
    // With the handle empty, another call removes nothing.
    _camera = nullptr;
}

}  // namespace VoxelEngine
