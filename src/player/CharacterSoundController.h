#pragma once

#include <memory>

#include "platform/assets/AudioClipData.h"
#include "platform/core/Component.h"

namespace VoxelGame::Character {

// The player's block and tool sounds, played on the world scene's sound-effect channels.
// Silent while no sound manager lives.
class CharacterSoundController : public Platform::Component {
public:
    using Clip = std::shared_ptr<Platform::AudioClipData>;

    static constexpr float CreateBlockVolume = 0.75f;
    static constexpr float DestroyBlockVolume = 3.5f;
    static constexpr float ErrorVolume = 1.0f;

    void PlayCreateBlock() const { PlaySoundEffect(_createBlock, CreateBlockVolume); }
    void PlayDestroyBlock() const { PlaySoundEffect(_destroyBlock, DestroyBlockVolume); }
    void PlayErrorFeedback() const { PlaySoundEffect(_error, ErrorVolume); }

    // Volume is a factor on the effect volume. Nothing for a null clip.
    static void PlaySoundEffect(const Clip& clip, float volume);
    // Every channel playing the clip.
    static void StopSoundEffect(const Clip& clip);

    void VisitFields(Platform::FieldVisitor& visitor) override;

private:
    Clip _createBlock;
    Clip _destroyBlock;
    Clip _error;
};

}  // namespace VoxelGame::Character
