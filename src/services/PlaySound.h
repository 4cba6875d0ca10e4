#pragma once

#include <memory>

#include "platform/assets/AudioClipData.h"
#include "platform/core/Component.h"

namespace ZivGames::Audio {

// Plays its clip through the sound manager when its object starts, is enabled, disabled or
// destroyed, as its flags say.
class PlaySound : public Platform::Component {
public:
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlayClip() const;

    std::shared_ptr<Platform::AudioClipData> _audioClip;
    float _volume = 1;
    bool _playOnStart = false;
    bool _playOnEnable = false;
    bool _playOnDisable = false;
    bool _playOnDestroy = false;
    bool _ignoreFirstEnable = false;
    bool _isFirstEnable = true;
};

}  // namespace ZivGames::Audio
