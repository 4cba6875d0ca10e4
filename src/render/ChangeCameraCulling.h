#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Platform {
class Camera;
}

namespace VoxelEngine {

// Culls the camera's view with a wider field of view than it draws with, so that objects just
// outside the picture are not culled. Acts while enabled.
class ChangeCameraCulling : public Platform::Component {
public:
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void WidenCulling(Platform::Camera& camera);
    void RestoreCulling(Platform::Camera& camera);
    void Unsubscribe();

    float _cullingFov = 80.0f;  // degrees
    Platform::Handle<Platform::Camera> _camera;
    int _preCullHandler = 0;
    int _preRenderHandler = 0;
    bool _widened = false;
};

}  // namespace VoxelEngine
