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
// every frame's updates sits at the camera, raised by _offsetY. From then until it is destroyed
// the fog fades into this sky ("FOG_SKY" and the "_Sky…Color" globals).
class Skydome : public Platform::Component {
public:
    // The renderer keeps its own material: the sky's shader, keywords and colours go into it.
    static void CopySkyMaterial(const Platform::Material& sky, Platform::Material& target);
    // The fog takes the sky's colours in the direction of each fragment.
    static void ShareWithFog(const Platform::Material& sky);

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    Platform::Task TakeWorldMaterial();
    void ApplyWorldMaterial();

    Platform::Handle<Platform::Transform> _camera;
    Platform::Handle<Platform::MeshRenderer> _meshRenderer;
    float _offsetY = 0;
    bool _sharesFog = false;
};

}  // namespace VoxelEngine
