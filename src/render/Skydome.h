#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Platform {
class Material;
class MeshRenderer;
class Transform;
}  // namespace Platform

namespace VoxelEngine {

// The sky dome: takes the selected world's sky material one frame after it starts, and after
// every frame's updates sits at the camera, raised by _offsetY.
class Skydome : public Platform::Component {
public:
    // The renderer keeps its own material: the sky's shader, keywords and colours go into it.
    static void CopySkyMaterial(const Platform::Material& sky, Platform::Material& target);

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    Platform::Task TakeWorldMaterial();
    void ApplyWorldMaterial();

    Platform::Handle<Platform::Transform> _camera;
    Platform::Handle<Platform::MeshRenderer> _meshRenderer;
    float _offsetY = 0;
};

}  // namespace VoxelEngine
