#pragma once

#include <memory>
#include <string>

#include "platform/assets/AudioClipData.h"
#include "player/CharacterTool.h"

namespace VoxelGame::Character {

// Bores a section 3 wide and 4 high across the view at a time, then cools down for
// CoolDownSeconds; a long press spins it up with its use clip, then loops.
class CharacterToolDrill : public CharacterTool {
public:
    static constexpr float CoolDownSeconds = 0.3f;
    static constexpr float LoopFadeSeconds = 0.2f;
    // Share of the use clip after which the spin-up goes over to the loop clip.
    static constexpr float SpinUpShare = 0.9f;
    static constexpr float StartingSoundVolume = 0.5f;
    static constexpr float DrillingSoundVolume = 0.05f;
    static constexpr int LightSpread = 7;

    bool CanStartOperation(bool waitHalfAnimDuration) const override;
    void PlayLongPressBeginAnimation() override;
    void StopLongPressBeginAnimation() override;
    Platform::Task DestroyBlock(VoxelEngine::World& world, VoxelEngine::Block& selectedBlock,
                                RemovalCallback onBlocksDestroyed,
                                std::uint8_t blockLight) override;

    void VisitFields(Platform::FieldVisitor& visitor) override;

private:
    Platform::Task SpinUp();
    // The forward axis of the camera that carries the tool's anchor.
    glm::vec3 ViewDirection() const;

    std::string _interactLoopAnimation = "loop";
    std::shared_ptr<Platform::AudioClipData> _drillStartingSound;
    std::shared_ptr<Platform::AudioClipData> _drillingSound;
    Platform::TaskHandle _beginAnimation;
};

}  // namespace VoxelGame::Character
