/*
 * Keeps a target rotation for the body and one for the camera, adds the look axes to them, and
 * writes them to the transforms directly or smoothed. Init must run first, so that the targets
 * start from the present rotations and the first LookRotation does not snap the view. Yaw goes
 * only to the body and pitch only to the camera.
 */
#include "player/MouseLook.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/input/VirtualInput.h"

namespace VoxelEngine {

namespace {

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

void MouseLook::Init(const Platform::Transform& character, const Platform::Transform& camera) {
    m_CharacterTargetRot = character.LocalRotation();
    m_CameraTargetRot = camera.LocalRotation();
}

void MouseLook::LookRotation(const Platform::VirtualInput& input, float deltaTime,
                             Platform::Transform& character, Platform::Transform& camera) {
    // The input is not scaled by deltaTime: an axis value of 0.1 at sensitivity 50 turns the
    // target 5 degrees in this call.
    const float yaw = input.GetAxis("Mouse X") * XSensitivity;
    const float pitch = input.GetAxis("Mouse Y") * YSensitivity;
    m_CharacterTargetRot = m_CharacterTargetRot * AngleAxis(yaw, {0, 1, 0});
    // The minus sign makes a positive "Mouse Y" a negative turn about the camera's own X axis.
    m_CameraTargetRot = m_CameraTargetRot * AngleAxis(-pitch, {1, 0, 0});
    if (clampVerticalRotation) {
        m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
    }
    if (smooth) {
        // Despite its name, smoothTime acts as a rate: 5 with a 0.02 s frame covers a tenth of the
        // remaining turn. The cap at 1 keeps long frames from overshooting the target.
        const float t = std::min(smoothTime * deltaTime, 1.0f);
        character.SetLocalRotation(glm::slerp(character.LocalRotation(), m_CharacterTargetRot, t));
        camera.SetLocalRotation(glm::slerp(camera.LocalRotation(), m_CameraTargetRot, t));
    } else {
        character.SetLocalRotation(m_CharacterTargetRot);
        camera.SetLocalRotation(m_CameraTargetRot);
    }
}

// For a pure pitch, x / w is the tangent of half the angle. A pitch of 100 degrees gives tan 50,
// is read back as 100 and clamped to 90, and x becomes tan 45 = 1; normalizing then restores a
// unit quaternion.
glm::quat MouseLook::ClampRotationAroundXAxis(glm::quat rotation) const {
    rotation.x /= rotation.w;
    rotation.y /= rotation.w;
    rotation.z /= rotation.w;
    rotation.w = 1.0f;
    float pitch = 2.0f * glm::degrees(std::atan(rotation.x));
    pitch = std::clamp(pitch, MinimumX, MaximumX);
    rotation.x = std::tan(0.5f * glm::radians(pitch));
    return glm::normalize(rotation);
}

// Replaces only the body's target; the camera keeps its pitch. The transform itself changes in the
// next LookRotation, which adds that call's yaw on top.
void MouseLook::ForceOrientation(const glm::vec3& eulerAngles) {
    m_CharacterTargetRot = Platform::EulerRotation(eulerAngles);
}

void MouseLook::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("XSensitivity", XSensitivity);
    visitor.Field("YSensitivity", YSensitivity);
    visitor.Field("clampVerticalRotation", clampVerticalRotation);
    visitor.Field("MinimumX", MinimumX);
    visitor.Field("MaximumX", MaximumX);
    visitor.Field("smooth", smooth);
    visitor.Field("smoothTime", smoothTime);
    visitor.Field("lockCursor", lockCursor);
}

}  // namespace VoxelEngine
