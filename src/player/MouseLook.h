#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Platform {
class FieldVisitor;
class Transform;
class VirtualInput;
}  // namespace Platform

namespace VoxelEngine {

// Turns the body left and right and the camera up and down from the look axes "Mouse X" and
// "Mouse Y".
struct MouseLook {
    float XSensitivity = 50.0f;  // degrees per unit of axis
    float YSensitivity = 50.0f;
    bool clampVerticalRotation = true;
    float MinimumX = -90.0f;  // pitch limits, degrees
    float MaximumX = 90.0f;
    bool smooth = false;
    float smoothTime = 5.0f;
    bool lockCursor = true;

    glm::quat m_CharacterTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat m_CameraTargetRot{1.0f, 0.0f, 0.0f, 0.0f};

    void Init(const Platform::Transform& character, const Platform::Transform& camera);
    void LookRotation(const Platform::VirtualInput& input, float deltaTime,
                      Platform::Transform& character, Platform::Transform& camera);
    glm::quat ClampRotationAroundXAxis(glm::quat rotation) const;
    // The body's next target turns to these Euler angles (degrees).
    void ForceOrientation(const glm::vec3& eulerAngles);

    void VisitFields(Platform::FieldVisitor& visitor);
};

}  // namespace VoxelEngine
