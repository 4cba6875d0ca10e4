/*
 * Sets shader detail, view distance and fog from the device's hardware at creation, then samples
 * the frame rate and may shorten the view while running. OnCreate must run before OnStart, which
 * takes over the far plane that creation left on the camera and fills both timers. OnUpdate
 * gathers samples and EndInterval judges them. Both the device check and the frame-rate watch end
 * in ClipFarDistance, the one place that moves the far plane. Fog keyword, planes and colour are
 * global state, so OnDestroy puts the default back.
 */
#include "render/PerformanceManager.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "render/ChangeCameraCulling.h"

namespace VoxelEngine {
namespace {

constexpr const char* FogKeyword = "FOG_ON";

// An Android device is Lowest when any value is on the weak side of its limit.
constexpr int MinShaderLevel = 36;
constexpr int MinProcessorCount = 4;
constexpr int MaxLowSystemMemory = 1024;
constexpr int MaxLowGraphicsMemory = 256;
constexpr int MinProcessorFrequency = 1500;

}  // namespace

PerformanceManager::DevicePerformance PerformanceManager::GetDevicePerformanceLevel() {
    return PerformanceOf(Platform::DeviceInfo::Current());
}

PerformanceManager::DevicePerformance PerformanceManager::PerformanceOf(
    const Platform::DeviceInfo& device) {
    if (device.Platform != Platform::DevicePlatform::Android) {
        return DevicePerformance::Default;
    }
    // One failing value is enough. The two memory limits are inclusive and the others are not:
    // 1024 of system memory is already Lowest, while 4 processors or a frequency of 1500 still
    // pass.
    const bool lowest = device.GraphicsShaderLevel < MinShaderLevel ||
                        device.ProcessorCount < MinProcessorCount ||
                        device.SystemMemorySize <= MaxLowSystemMemory ||
                        device.GraphicsMemorySize <= MaxLowGraphicsMemory ||
                        device.ProcessorFrequency < MinProcessorFrequency;
    return lowest ? DevicePerformance::Lowest : DevicePerformance::Default;
}

bool PerformanceManager::IsLowEndDevice() {
    // Relies on the enum's ascending order, so Low would count as low-end too.
    return GetDevicePerformanceLevel() < DevicePerformance::Default;
}

void PerformanceManager::SetFogPlanes(float farPlaneClip) {
    // The shader gets a start and a length: a far plane of 50 gives 42.5 and 7.5.
    Platform::ShaderGlobals::SetGlobalFloat("_fogNearClipPlane", farPlaneClip - FogDepth);
    Platform::ShaderGlobals::SetGlobalFloat("_fogDeltaClipPlane", FogDepth);
}

void PerformanceManager::SetFogColor(const glm::vec4& color) {
    _fogColor = color;
    Platform::RenderSettings::SetFogColor(color);
}

void PerformanceManager::ClipFarDistance(float farClipPlane) {
    DisableObjects();
    // The floor applies only to the halving; a distance of zero or more is taken as given. With a
    // floor of 50, a camera at 160 goes to 80, then 50, and stays there.
    const float distance =
        farClipPlane >= 0 ? farClipPlane : std::max(CameraFarPlane() * 0.5f, _minFarClipValue);
    // Stored before EnableFog, which places the fog by it. Without a camera it is also what the
    // next halving starts from.
    _farClipPlane = distance;
    if (_camera) {
        _camera->SetFarClipPlane(distance);
    }
    _intervalTimeLeft = _targetFPSIntervalThreshold;
    EnableFog();
}

void PerformanceManager::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_targetFPS", _targetFPS);
    visitor.Field("_targetFPSIntervalThreshold", _targetFPSIntervalThreshold);
    visitor.Field("_updateInterval", _updateInterval);
    visitor.Field("_minFarClipValue", _minFarClipValue);
    visitor.Field("_camera", _camera);
    visitor.Field("_cameraCulling", _cameraCulling);
    visitor.Field("_disableObjects", _disableObjects);
}

void PerformanceManager::OnCreate() {
    if (!_camera) {
        _camera = Platform::Camera::Main();
    }
    // Comes before the device level: on a Lowest device that step turns the fog on, and the
    // reverse order would switch it off again.
    SetDefaultFog();
    ApplyDevicePerformance(GetDevicePerformanceLevel());
}

void PerformanceManager::OnStart() {
    _timeleft = _updateInterval;
    _intervalTimeLeft = _targetFPSIntervalThreshold;
    _farClipPlane = CameraFarPlane();
}

void PerformanceManager::OnUpdate() {
    const Platform::GameTime& time = Time();
    // A paused frame says nothing about the frame rate.
    if (time.deltaTime <= 0) {
        return;
    }
    _timeleft -= time.deltaTime;
    // Sums one rate per frame, which EndInterval divides by the frame count.
    _accum += time.timeScale / time.deltaTime;
    ++_frames;
    if (_timeleft <= 0) {
        EndInterval();
    }
}

void PerformanceManager::OnDestroy() {
    SetDefaultFog();
}

void PerformanceManager::SetDefaultFog() {
    Platform::ShaderGlobals::DisableKeyword(FogKeyword);
    Platform::RenderSettings::SetFog(false);
    Platform::RenderSettings::SetFogColor(_fogColor);
    SetFogPlanes(CameraFarPlane());
}

void PerformanceManager::EnableFog() {
    Platform::ShaderGlobals::EnableKeyword(FogKeyword);
    Platform::RenderSettings::SetFog(true);
    SetFogPlanes(_farClipPlane);
}

void PerformanceManager::ApplyDevicePerformance(DevicePerformance performance) {
    const bool lowest = performance == DevicePerformance::Lowest;
    if (_cameraCulling) {
        _cameraCulling->SetEnabled(!lowest);
    }
    Platform::ShaderGlobals::SetGlobalMaximumLOD(lowest ? LowestMaximumLOD : DefaultMaximumLOD);
    if (lowest) {
        ClipFarDistance(_minFarClipValue);
    }
}

// A slow interval uses up its measured length of the tolerance; a fast one restores it all.
void PerformanceManager::EndInterval() {
    if (_accum / static_cast<float>(_frames) < static_cast<float>(_targetFPS)) {
        _intervalTimeLeft -= _timeleft + _updateInterval;
        if (_intervalTimeLeft <= 0) {
            ClipFarDistance(-1);
        }
    } else {
        _intervalTimeLeft = _targetFPSIntervalThreshold;
    }
    _accum = 0;
    _frames = 0;
    _timeleft = _updateInterval;
}

void PerformanceManager::DisableObjects() {
    // Later clips leave the objects alone, even if something has shown them again since.
    if (_isObjectsDisabled) {
        return;
    }
    for (const auto& object : _disableObjects) {
        if (object) {
            object->SetActive(false);
        }
    }
    _isObjectsDisabled = true;
}

float PerformanceManager::CameraFarPlane() const {
    return _camera ? _camera->FarClipPlane() : _farClipPlane;
}

}  // namespace VoxelEngine
