#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/anim/Curve.h"
#include "platform/core/Handle.h"
#include "player/CharacterTool.h"

namespace Platform {
class Template;
class Transform;
}  // namespace Platform

namespace VoxelGame::Character {

// The explosive: a trail flies from the tool to the touched block, then every destructible
// block closer than _radius to it goes. The trail and the explosion come from the object pool.
class CharacterToolTNT : public CharacterTool {
public:
    static constexpr float CoolDownSeconds = 0.25f;
    // Added to the radius for the light update after an explosion.
    static constexpr int LightMargin = 5;

    CharacterToolTNT();

    bool CanStartOperation(bool waitHalfAnimDuration) const override;
    // The fuse: the tool's own effect.
    void PlayLongPressBeginAnimation() override;
    void StopLongPressBeginAnimation() override;
    // The use clip only, without the effect.
    void Play() override;
    Platform::Task DestroyBlock(VoxelEngine::World& world, VoxelEngine::Block& selectedBlock,
                                RemovalCallback onBlocksDestroyed,
                                std::uint8_t blockLight) override;

    void VisitFields(Platform::FieldVisitor& visitor) override;

private:
    Platform::Task FlyTrail(glm::vec3 target);
    glm::vec3 TrailStart() const;

    int _radius = 5;
    std::shared_ptr<Platform::Template> _particleTray;
    std::shared_ptr<Platform::Template> _particleExplosion;
    Platform::Handle<Platform::Transform> _particleAnchor;
    // From the flight's progress 0..1 to the share of the way flown.
    Platform::Curve _particleMotionCurve;
    float _particleSpeed = 20.0f;
};

}  // namespace VoxelGame::Character
