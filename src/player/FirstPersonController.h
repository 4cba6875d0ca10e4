/*
 * Gathers the look, camera sway, landing dip and virtual-button helpers in one component, with
 * scene settings and running state side by side. The four helpers are members by value, so they
 * live as long as the component; scene objects are reached through handles, and the mover and
 * audio source through raw pointers that start null. Other code can write IsOverWater and ask for
 * a turn with ForceOrientation, and it reads flight, movement and collision state through const
 * getters.
 */
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/assets/AudioClipData.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/CollisionFlags.h"
#include "player/HeadBob.h"
#include "player/LandingDip.h"
#include "player/MouseLook.h"
#include "player/VirtualButtons.h"

namespace Platform {
// Only pointers, references and handles to these types appear below, so forward declarations are
// enough.
class AnimationClip;
class AudioSource;
class CharacterController;
class ClipPlayer;
class Transform;
struct ControllerColliderHit;
}  // namespace Platform

namespace VoxelEngine {

// The player's first-person body: looks, walks, jumps and flies from the virtual axes and
// buttons of the on-screen controls, moving a capsule mover in the physics step.
class FirstPersonController : public Platform::Component {
public:
    bool IsOverWater = false;

    // The body turns to these Euler angles (degrees) in the next frame.
    void ForceOrientation(const glm::vec3& eulerAngles);
    bool IsFlying() const { return m_Flying; }
    // Refers to the live field, so a caller that keeps the reference sees later changes; copy the
    // vector to keep one moment's value.
    const glm::vec3& MoveDirection() const { return m_MoveDir; }
    Platform::CollisionFlags LastCollisionFlags() const { return m_CollisionFlags; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

private:
    using Clip = std::shared_ptr<Platform::AudioClipData>;

    void SwitchMode();
    void UpdateJump(bool grounded);
    void UpdateFlight();
    float ReadInput();
    glm::vec3 DesiredMove() const;
    void UpdateVerticalSpeed(bool grounded, float step);
    void ProgressStepCycle(float speed, float step);
    void UpdateCameraPosition(float speed, float step);
    float StepFactor() const { return m_IsWalking ? 1.0f : m_RunstepLenghten; }
    void PlayFootStepAudio();
    void PlayLandingSound();
    void Play(const Clip& clip);
    void OnControllerColliderHit(const Platform::ControllerColliderHit& hit);

    // Settings, from the scene.
    bool m_IsWalking = true;
    float m_WalkSpeed = 5.0f;
    float m_RunSpeed = 10.0f;
    float m_RunstepLenghten = 0.7f;
    float m_JumpSpeed = 10.0f;
    float m_MaxJumpTime = 0.2f;
    float m_StickToGroundForce = 10.0f;
    float m_GravityMultiplier = 2.0f;
    MouseLook m_MouseLook;
    bool m_UseFovKick = false;
    bool m_UseHeadBob = true;
    float m_StepInterval = 5.0f;
    // Both lists start empty, and their entries are shared pointers, so an entry can be null and a
    // clip can also be held elsewhere.
    std::vector<Clip> m_FootstepSounds;
    std::vector<Clip> m_WaterFootstepSounds;
    Clip m_JumpSound;
    Clip m_LandSound;
    Clip m_LandWaterSound;
    std::shared_ptr<Platform::AnimationClip> _toolBobbingAnimationClip;
    Platform::Handle<Platform::ClipPlayer> _toolBobbing;
    Platform::Handle<Platform::Transform> m_Camera;

    // State.
    bool m_Jump = false;
    bool m_JumpPressed = false;
    bool m_JumpPressedExpired = false;
    float m_startJumpTime = 0.0f;
    bool m_Jumping = false;
    glm::vec2 m_Input{0.0f};
    glm::vec3 m_MoveDir{0.0f};
    Platform::CollisionFlags m_CollisionFlags = Platform::CollisionFlags::None;
    bool m_PreviouslyGrounded = false;
    glm::vec3 m_OriginalCameraPosition{0.0f};
    float m_StepCycle = 0.0f;
    float m_NextStep = 0.0f;
    bool m_Flying = false;
    bool m_InitialJumpThrust = false;
    float m_FlySpeed = 0.0f;
    float m_DefaultGravityMultiplier = 0.0f;
    Platform::CharacterController* m_CharacterController = nullptr;
    Platform::AudioSource* m_AudioSource = nullptr;
    // Needs Setup() with the camera's resting local position before the first DoHeadBob(), or the
    // sway is centred on the zero vector.
    HeadBob m_HeadBob;
    // Dip() is a coroutine that writes to this member across frames, so its task must not outlive
    // the component.
    LandingDip m_JumpBob;
    VirtualButtons _buttons;
    int _hitHandler = 0;
};

}  // namespace VoxelEngine
