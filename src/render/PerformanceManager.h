#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Platform {
class Camera;
class SceneObject;
struct DeviceInfo;
}  // namespace Platform

namespace VoxelEngine {

class ChangeCameraCulling;

// Classifies the device once and sets the shader detail and the view distance to match; then,
// while the frame rate stays below the target for long enough, halves the view distance down to
// a floor, hides the optional objects and fades the far end out in fog. Main thread only.
class PerformanceManager : public Platform::Component {
public:
    enum class DevicePerformance { Lowest = 0, Low = 1, Default = 2 };

    static DevicePerformance GetDevicePerformanceLevel();
    // Android devices by their hardware, every other platform Default: a slow desktop is left to
    // the frame-rate watch. No device is classified Low.
    static DevicePerformance PerformanceOf(const Platform::DeviceInfo& device);
    static bool IsLowEndDevice();
    // Fog over the last FogDepth units before the far plane.
    static void SetFogPlanes(float farPlaneClip);

    static constexpr float FogDepth = 7.5f;
    static constexpr int LowestMaximumLOD = 125;
    static constexpr int DefaultMaximumLOD = 250;

    const glm::vec4& FogColor() const { return _fogColor; }
    // Also becomes the global fog colour.
    void SetFogColor(const glm::vec4& color);
    // The current view distance.
    float FarClipPlane() const { return _farClipPlane; }
    // A negative distance halves the camera's, down to _minFarClipValue. Hides the optional
    // objects the first time and turns the fog on.
    void ClipFarDistance(float farClipPlane);

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetDefaultFog();
    void EnableFog();
    void ApplyDevicePerformance(DevicePerformance performance);
    void EndInterval();
    void DisableObjects();
    float CameraFarPlane() const;

    int _targetFPS = 20;
    float _targetFPSIntervalThreshold = 2.0f;
    float _updateInterval = 0.1f;
    float _minFarClipValue = 50.0f;
    Platform::Handle<Platform::Camera> _camera;
    Platform::Handle<ChangeCameraCulling> _cameraCulling;
    std::vector<Platform::Handle<Platform::SceneObject>> _disableObjects;

    bool _isObjectsDisabled = false;
    float _accum = 0;
    int _frames = 0;
    float _timeleft = 0;
    float _intervalTimeLeft = 0;
    float _farClipPlane = 0;
    // The session's colour for a world without one.
    glm::vec4 _fogColor{0.0f, 0.682f, 1.0f, 1.0f};
};

}  // namespace VoxelEngine
