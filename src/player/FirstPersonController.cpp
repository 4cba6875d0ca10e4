/*
 * Drives the player's body in first person: walking, held jumps, flying, footsteps and landings,
 * camera sway and pushing of loose bodies. OnUpdate runs per frame; it turns the view, switches
 * between walking and flying and turns button edges into flags, a press time and a fly speed.
 * OnFixedUpdate uses these to build m_MoveDir, moves the character controller and then derives
 * steps and camera position from the resulting velocity. The two share plain members, so a press
 * noted in a frame waits there for the next physics step. OnStart must have found the controller
 * before anything can move.
 */
#include "player/FirstPersonController.h"

#include <glm/geometric.hpp>
#include <utility>

#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/input/Keyboard.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ControllerColliderHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace VoxelEngine {

namespace {

// Both the rise and sink speed and the rate at which the take-off thrust decays: from 5 at 5 per
// second the lift ends after one second.
constexpr float FlyThrust = 5.0f;
constexpr float PushFactor = 0.1f;
const char* const ReadButtons[] = {"Jump", "FlyUp", "FlyDown", "FlyEnable", "JumpEnable"};

// The normal must have unit length, otherwise too much or too little of the vector is taken away.
glm::vec3 ProjectOnPlane(const glm::vec3& vector, const glm::vec3& normal) {
    return vector - normal * glm::dot(vector, normal);
}

// Standing still gives a zero vector here, and dividing by its length would spread NaN into the
// move.
glm::vec3 NormalizedOrZero(const glm::vec3& vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : glm::vec3(0.0f);
}

}  // namespace

void FirstPersonController::OnCreate() {
    for (const char* name : ReadButtons) {
        _buttons.Register(GetEngine().Input(), name);
    }
}

// The hit handler captures this, so it must not outlive the component. The controller is still
// null if OnStart has not run.
void FirstPersonController::OnDestroy() {
    if (m_CharacterController != nullptr) {
        m_CharacterController->ColliderHit.Remove(_hitHandler);
    }
    _buttons.UnregisterAll(GetEngine().Input());
}

void FirstPersonController::OnStart() {
    IsOverWater = false;
    m_CharacterController = Object().GetComponent<Platform::CharacterController>();
    if (m_CharacterController != nullptr) {
        m_CharacterController->SetEnableOverlapRecovery(true);
        _hitHandler = m_CharacterController->ColliderHit.Add(
            [this](const Platform::ControllerColliderHit& hit) { OnControllerColliderHit(hit); });
    }
    Platform::Transform* camera = m_Camera.Get();
    m_OriginalCameraPosition = camera != nullptr ? camera->LocalPosition() : glm::vec3(0.0f);
    m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
    m_StepCycle = 0.0f;
    m_NextStep = 0.0f;
    m_Jumping = false;
    m_JumpPressed = false;
    m_JumpPressedExpired = false;
    m_AudioSource = Object().GetComponent<Platform::AudioSource>();
    m_MouseLook.Init(GetTransform(), camera != nullptr ? *camera : GetTransform());
    // Kept because flight sets the multiplier to 0 and walking has to restore it.
    m_DefaultGravityMultiplier = m_GravityMultiplier;
    if (_toolBobbing && _toolBobbingAnimationClip != nullptr) {
        // Registered under the clip's own name, the key UpdateCameraPosition plays it by.
        _toolBobbing->AddClip(_toolBobbingAnimationClip->Name(), _toolBobbingAnimationClip);
    }
}

void FirstPersonController::ForceOrientation(const glm::vec3& eulerAngles) {
    m_MouseLook.ForceOrientation(eulerAngles);
}

void FirstPersonController::OnUpdate() {
    if (Platform::Transform* camera = m_Camera.Get()) {
        m_MouseLook.LookRotation(GetEngine().Input(), Time().deltaTime, GetTransform(), *camera);
    }
    SwitchMode();
    if (!m_Flying) {
        UpdateJump(m_CharacterController != nullptr && m_CharacterController->IsGrounded());
    } else {
        UpdateFlight();
    }
}

// Both switches act on release. If both are released in one frame, flying wins because it is
// checked last.
void FirstPersonController::SwitchMode() {
    const Platform::VirtualInput& input = GetEngine().Input();
    if (input.GetButtonUp("JumpEnable")) {
        m_Jump = false;
        m_Flying = false;
        // The last fly speed stays in m_MoveDir.y, so gravity takes over from there unless
        // UpdateJump resets it.
        m_InitialJumpThrust = false;
        m_GravityMultiplier = m_DefaultGravityMultiplier;
    }
    if (input.GetButtonUp("FlyEnable")) {
        m_Jump = false;
        m_Flying = true;
        m_InitialJumpThrust = true;
        m_GravityMultiplier = 0.0f;
        m_FlySpeed = FlyThrust;
    }
}

void FirstPersonController::UpdateJump(bool grounded) {
    const Platform::VirtualInput& input = GetEngine().Input();
    // Latched until a physics step uses it, since several frames may pass between steps. A press
    // in mid-air can therefore stay latched and cause a jump on landing.
    if (!m_Jump) {
        m_Jump = input.GetButtonDown("Jump");
    }
    if (input.GetButtonDown("Jump")) {
        m_JumpPressed = true;
        m_startJumpTime = Time().time;
    }
    if (input.GetButtonUp("Jump")) {
        m_JumpPressed = false;
    }
    if (!m_PreviouslyGrounded && grounded) {
        StartTask(m_JumpBob.Dip(Time()));
        PlayLandingSound();
        m_Jumping = false;
        m_MoveDir.y = 0.0f;
    }
    // Walking off an edge: without this reset the fall would start at the stick-to-ground speed
    // instead of 0.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) {
        m_MoveDir.y = 0.0f;
    }
    m_PreviouslyGrounded = grounded;
}

void FirstPersonController::UpdateFlight() {
    const Platform::VirtualInput& input = GetEngine().Input();
    // The lift after switching to flight fades to a hover. Pressing or releasing a fly button ends
    // it early, so the decay can't eat into a chosen speed.
    if (m_InitialJumpThrust) {
        m_FlySpeed -= FlyThrust * Time().deltaTime;
        if (m_FlySpeed <= 0.0f) {
            m_FlySpeed = 0.0f;
            m_InitialJumpThrust = false;
        }
    }
    const std::pair<const char*, float> presses[] = {{"FlyUp", FlyThrust}, {"FlyDown", -FlyThrust}};
    for (const auto& [button, speed] : presses) {
        if (input.GetButtonDown(button)) {
            m_FlySpeed = speed;
            m_InitialJumpThrust = false;
        }
        if (input.GetButtonUp(button)) {
            m_FlySpeed = 0.0f;
            m_InitialJumpThrust = false;
        }
    }
}

void FirstPersonController::OnFixedUpdate() {
    if (m_CharacterController == nullptr) {
        return;
    }
    const float step = Time().fixedDeltaTime;
    // Must come before DesiredMove, which reads the m_Input stored here.
    const float speed = ReadInput();
    const glm::vec3 desired = DesiredMove();
    m_MoveDir.x = desired.x * speed;
    m_MoveDir.z = desired.z * speed;
    UpdateVerticalSpeed(m_CharacterController->IsGrounded(), step);
    m_CollisionFlags = m_CharacterController->Move(m_MoveDir * step);
    ProgressStepCycle(speed, step);
    UpdateCameraPosition(speed, step);
}

// The returned speed carries how far the axes are pushed, as DesiredMove reduces the direction to
// unit length. An axis at 0.5 gives half the walk speed; flying with left shift held gives 2 x 3 =
// 6 times the speed.
float FirstPersonController::ReadInput() {
    const Platform::VirtualInput& input = GetEngine().Input();
    const glm::vec2 axes(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
    float speed = glm::length(axes) * m_WalkSpeed;
    if (m_Flying) {
        speed *= 2.0f;
    }
    const Platform::Keyboard* keyboard = Platform::Keyboard::Current();
    if (keyboard != nullptr && keyboard->GetKey(Platform::KeyCode::LeftShift)) {
        speed *= 3.0f;
    }
    m_Input = glm::length(axes) > 1.0f ? glm::normalize(axes) : axes;
    return speed;
}

// On ground the direction follows the slope, but the caller uses only x and z. Straight up a 45
// degree slope, (0, 0, 1) becomes (0, 0.71, 0.71), so the horizontal speed drops to 71 percent.
glm::vec3 FirstPersonController::DesiredMove() const {
    const Platform::Transform& body = GetTransform();
    glm::vec3 desired = body.Forward() * m_Input.y + body.Right() * m_Input.x;
    const auto ground = Platform::PhysicsWorld::Of(GetEngine())
                            .SphereCast(body.Position() + m_CharacterController->Center(),
                                        m_CharacterController->Radius(), {0.0f, -1.0f, 0.0f},
                                        m_CharacterController->Height() * 0.5f);
    if (ground) {
        desired = ProjectOnPlane(desired, ground->normal);
    }
    return NormalizedOrZero(desired);
}

// A held jump keeps rising at m_JumpSpeed until m_MaxJumpTime after the press. Releasing the
// button or running out of time sets m_JumpPressedExpired, which lasts until the next grounded
// step, so a second press in the air can't lift the body again.
void FirstPersonController::UpdateVerticalSpeed(bool grounded, float step) {
    if (grounded) {
        m_JumpPressedExpired = false;
        // A steady downward speed keeps the body in contact on slopes and steps.
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump) {
            m_MoveDir.y = m_JumpSpeed;
            Play(m_JumpSound);
            m_Jumping = true;
            m_Jump = false;
        }
    } else if (!m_JumpPressedExpired && m_JumpPressed &&
               Time().time - m_startJumpTime <= m_MaxJumpTime) {
        m_Jumping = true;
        m_MoveDir.y = m_JumpSpeed;
        m_Jump = false;
    } else {
        m_JumpPressedExpired = true;
        m_MoveDir += Platform::PhysicsWorld::Of(GetEngine()).Gravity() * m_GravityMultiplier * step;
    }
    // Comes last so that the fly speed overrides whatever the ground, jump or gravity branch
    // chose.
    if (m_Flying) {
        m_MoveDir.y = m_FlySpeed;
    }
}

// Steps are spaced by accumulated travel, not by time. With an interval of 5 and a combined rate
// of 10 per second, one falls due about every half second. The cycle also advances in the air,
// where PlayFootStepAudio stays silent.
void FirstPersonController::ProgressStepCycle(float speed, float step) {
    const glm::vec3& velocity = m_CharacterController->Velocity();
    if (velocity != glm::vec3(0.0f) && m_Input != glm::vec2(0.0f)) {
        m_StepCycle += (glm::length(velocity) + speed * StepFactor()) * step;
    }
    if (m_StepCycle > m_NextStep) {
        m_NextStep = m_StepCycle + m_StepInterval;
        PlayFootStepAudio();
    }
}

void FirstPersonController::UpdateCameraPosition(float speed, float step) {
    Platform::Transform* camera = m_Camera.Get();
    if (!m_UseHeadBob || camera == nullptr) {
        return;
    }
    const glm::vec3& velocity = m_CharacterController->Velocity();
    Platform::ClipPlayer* bobbing = _toolBobbing.Get();
    if (velocity != glm::vec3(0.0f) && m_CharacterController->IsGrounded()) {
        glm::vec3 position =
            m_HeadBob.DoHeadBob(glm::length(velocity) + speed * StepFactor(), step);
        position.y -= m_JumpBob.Offset();
        camera->SetLocalPosition(position);
        if (bobbing != nullptr) {
            bobbing->SetSpeed(1.0f);
            if (!bobbing->IsPlaying() && _toolBobbingAnimationClip != nullptr) {
                bobbing->Play(_toolBobbingAnimationClip->Name());
            }
        }
    } else {
        if (bobbing != nullptr) {
            bobbing->SetSpeed(0.0f);
        }
        // Only the height returns to rest, less any landing dip; the sideways sway stays where it
        // stopped.
        glm::vec3 position = camera->LocalPosition();
        position.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
        camera->SetLocalPosition(position);
    }
}

void FirstPersonController::PlayFootStepAudio() {
    if (m_CharacterController == nullptr || !m_CharacterController->IsGrounded()) {
        return;
    }
    std::vector<Clip>& clips = IsOverWater ? m_WaterFootstepSounds : m_FootstepSounds;
    if (clips.size() < 2) {
        return;
    }
    // Slot 0 holds the clip played last and is left out of the draw, so no clip sounds twice
    // running. With A, B, C and n = 1, B plays and the order becomes B, A, C. Fewer than two clips
    // means no footsteps.
    const int n = Platform::Random::Int(1, static_cast<int>(clips.size()) - 1);
    Play(clips[n]);
    std::swap(clips[n], clips[0]);
}

void FirstPersonController::PlayLandingSound() {
    Play(IsOverWater ? m_LandWaterSound : m_LandSound);
    // Puts the next footstep half a unit of step cycle after the landing, whatever was left of the
    // old interval.
    m_NextStep = m_StepCycle + 0.5f;
}

// Footsteps, jumps and landings share one audio source, so each new sound replaces the clip set
// before. A missing source or clip is silent.
void FirstPersonController::Play(const Clip& clip) {
    if (m_AudioSource != nullptr && clip != nullptr) {
        m_AudioSource->SetClip(clip);
        m_AudioSource->Play();
    }
}

void FirstPersonController::OnControllerColliderHit(const Platform::ControllerColliderHit& hit) {
    // An exact match: contact with the floor alone pushes nothing, while floor and wall together
    // still do.
    if (m_CollisionFlags == Platform::CollisionFlags::Below || hit.collider == nullptr) {
        return;
    }
    Platform::Rigidbody* body = hit.collider->AttachedRigidbody();
    if (body == nullptr || body->IsKinematic()) {
        return;
    }
    // The impulse grows with the player's velocity: at speed 5 it is 0.5.
    body->AddForceAtPosition(m_CharacterController->Velocity() * PushFactor, hit.point,
                             Platform::ForceMode::Impulse);
}

void FirstPersonController::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("m_IsWalking", m_IsWalking);
    visitor.Field("m_WalkSpeed", m_WalkSpeed);
    visitor.Field("m_RunSpeed", m_RunSpeed);
    visitor.Field("m_RunstepLenghten", m_RunstepLenghten);
    visitor.Field("m_JumpSpeed", m_JumpSpeed);
    visitor.Field("m_MaxJumpTime", m_MaxJumpTime);
    visitor.Field("m_StickToGroundForce", m_StickToGroundForce);
    // Reads 0 while flying, as SwitchMode changes this very field.
    visitor.Field("m_GravityMultiplier", m_GravityMultiplier);
    visitor.Field("m_MouseLook", m_MouseLook);
    visitor.Field("m_UseFovKick", m_UseFovKick);
    visitor.Field("m_UseHeadBob", m_UseHeadBob);
    visitor.Field("m_StepInterval", m_StepInterval);
    visitor.Field("m_FootstepSounds", m_FootstepSounds);
    visitor.Field("m_WaterFootstepSounds", m_WaterFootstepSounds);
    visitor.Field("m_JumpSound", m_JumpSound);
    visitor.Field("m_LandSound", m_LandSound);
    visitor.Field("m_LandWaterSound", m_LandWaterSound);
    visitor.Field("_toolBobbingAnimationClip", _toolBobbingAnimationClip);
    visitor.Field("_toolBobbing", _toolBobbing);
    visitor.Field("m_Camera", m_Camera);
}

}  // namespace VoxelEngine
