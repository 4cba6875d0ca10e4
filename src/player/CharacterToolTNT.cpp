/*
 * Runs one explosion from the touch to the cooldown as a task spread over many frames.
 * DestroyBlock sends a pooled trail to the block, spawns the explosion effect when it arrives,
 * removes the sphere of blocks a frame later, then updates the light and reports the counts.
 * _hasOperationStarted spans that whole sequence, and CanStartOperation reads it to refuse another
 * use in the meantime.
 */
#include "player/CharacterToolTNT.h"

#include <algorithm>
#include <glm/common.hpp>

#include "common/DynamicObjectPool.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleEffect.h"
#include "player/BlockRemoval.h"
#include "voxel/Block.h"

namespace VoxelGame::Character {

using VoxelEngine::Utils::DynamicObjectPool;

CharacterToolTNT::CharacterToolTNT()
    : _particleMotionCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}) {}

bool CharacterToolTNT::CanStartOperation(bool) const {
    return !_hasOperationStarted;
}

void CharacterToolTNT::PlayLongPressBeginAnimation() {
    if (Platform::ParticleEffect* particle = Particle()) {
        particle->Play();
    }
}

void CharacterToolTNT::StopLongPressBeginAnimation() {
    if (Platform::ParticleEffect* particle = Particle()) {
        particle->Stop();
    }
}

void CharacterToolTNT::Play() {
    StopAnimation();
    PlayClip(InteractAnimation());
}

Platform::Task CharacterToolTNT::DestroyBlock(VoxelEngine::World& world,
                                              VoxelEngine::Block& selectedBlock,
                                              RemovalCallback onBlocksDestroyed, std::uint8_t) {
    _hasOperationStarted = true;
    Play();
    // Copied before the first wait, because selectedBlock is a reference and the task runs on over
    // many frames. Adding 0.5 aims at the middle of the cell: block (3, 4, 5) gives (3.5, 4.5,
    // 5.5).
    const VoxelEngine::Vector3i center = selectedBlock.Position();
    const glm::vec3 target = static_cast<glm::vec3>(center) + glm::vec3(0.5f);
    co_await FlyTrail(target);
    if (DynamicObjectPool* pool = DynamicObjectPool::Instance()) {
        pool->Create(_particleExplosion, target);
    }
    co_await Platform::WaitOneFrame();
    const BlockRemoval::Counts counts =
        BlockRemoval::Remove(world, BlockRemoval::Sphere(center, _radius));
    // With nothing removed there is no light update, no callback and no cooldown, so the tool is
    // ready again at once.
    if (!counts.empty()) {
        BlockRemoval::Relight(world, center, _radius + LightMargin);
        if (onBlocksDestroyed) {
            onBlocksDestroyed(counts);
        }
        co_await Platform::WaitSeconds{CoolDownSeconds};
    }
    _hasOperationStarted = false;
}

Platform::Task CharacterToolTNT::FlyTrail(glm::vec3 target) {
    DynamicObjectPool* pool = DynamicObjectPool::Instance();
    const glm::vec3 start = TrailStart();
    Platform::SceneObject* created = pool != nullptr ? pool->Create(_particleTray, start) : nullptr;
    if (created == nullptr) {
        co_return;
    }
    // Held as a handle, not a pointer, so that the loop ends if the trail is destroyed between two
    // frames.
    const Platform::Handle<Platform::SceneObject> trail = created;
    if (auto* effect = created->GetComponentInChildren<Platform::ParticleEffect>()) {
        effect->Restart();
    }
    float progress = 0.0f;
    co_await Platform::WaitOneFrame();
    while (trail) {
        progress += _particleSpeed * Time().deltaTime;
        // At a speed of 20 and frames of 0.02 s, progress runs 0.4, 0.8, 1.2, so the trail arrives
        // in the third step. The clamp keeps it between start and target even where the curve
        // leaves 0..1.
        const float share = std::clamp(_particleMotionCurve.Evaluate(progress), 0.0f, 1.0f);
        trail->GetTransform().SetPosition(glm::mix(start, target, share));
        if (progress >= 1.0f) {
            if (DynamicObjectPool* owner = DynamicObjectPool::Instance()) {
                owner->ReturnObject(*trail);
            }
            co_return;
        }
        co_await Platform::WaitOneFrame();
    }
}

glm::vec3 CharacterToolTNT::TrailStart() const {
    const Platform::Transform* anchor = _particleAnchor.Get();
    return anchor != nullptr ? anchor->Position() : GetTransform().Position();
}

void CharacterToolTNT::VisitFields(Platform::FieldVisitor& visitor) {
    CharacterTool::VisitFields(visitor);
    visitor.Field("_radius", _radius);
    visitor.Field("_particleTray", _particleTray);
    visitor.Field("_particleExplosion", _particleExplosion);
    visitor.Field("_particleAnchor", _particleAnchor);
    visitor.Field("_particleMotionCurve", _particleMotionCurve);
    visitor.Field("_particleSpeed", _particleSpeed);
}

}  // namespace VoxelGame::Character
