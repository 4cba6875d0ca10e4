#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <optional>

#include "platform/core/Handle.h"
#include "platform/core/Task.h"
#include "voxel/Bounds.h"
#include "voxel/Vector3i.h"

namespace Platform {
class Component;
class Material;
class SceneObject;
}  // namespace Platform

namespace VoxelGame::Character {

// The box drawn over a touched block: white, or red for a refused placement. It stays a second
// after its last showing, then fades out in steps and waits hidden at the world origin. The
// fade runs as a task of the owner.
class FaceHighlight {
public:
    static constexpr const char* ColorProperty = "_MainColor";
    static constexpr float CellScale = 1.05f;
    static constexpr float BoundsMargin = 0.05f;
    static constexpr float FadeDelaySeconds = 1.0f;
    static constexpr float FadeIntervalSeconds = 0.02f;
    static constexpr float FadeStep = 0.05f;

    // Takes the marker's renderer material, its own instance.
    void Setup(Platform::Component& owner, Platform::Handle<Platform::SceneObject> marker);
    // Over the cell at its centre; with bounds, over the box of that size anchored at the cell.
    void Show(const VoxelEngine::Vector3i& cell, bool error,
              const std::optional<VoxelEngine::Bounds>& bounds);
    // One fade step: the alpha drops by FadeStep; once below 0 the marker is hidden.
    void Fade();
    // Moves the marker to the world origin.
    void Hide() const;

    const std::shared_ptr<Platform::Material>& Material() const { return _material; }
    Platform::SceneObject* Marker() const { return _marker.Get(); }
    bool IsFading() const { return _timer.IsRunning(); }

private:
    Platform::Task FadeTimer();
    void StopTimer();

    Platform::Component* _owner = nullptr;
    Platform::Handle<Platform::SceneObject> _marker;
    std::shared_ptr<Platform::Material> _material;
    Platform::TaskHandle _timer;
};

}  // namespace VoxelGame::Character
