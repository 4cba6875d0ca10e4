#pragma once

#include <string>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Handle.h"
#include "render/Custom3DModel.h"
#include "render/ISoundEffectPlayer.h"

namespace VoxelEngine {

// A model that steps through states of TState on taps, each shown by a clip of its animation
// player, and goes back to its default state whenever it is enabled.
template <class TState>
class Animated3DModel : public Custom3DModel {
public:
    // The next state, then the model's sound, if it has one, at full volume.
    void PlayInteraction() override {
        ChangeToNextState();
        if (!_sound.empty()) {
            if (ISoundEffectPlayer* sounds = ISoundEffectPlayer::Installed()) {
                sounds->PlaySoundEffect(_sound, 1);
            }
        }
    }
    void Reset() override { ChangeToDefaultState(); }

    virtual void ChangeToNextState() = 0;
    virtual void ChangeToDefaultState() = 0;

    TState CurrentState() const { return _currentState; }

    void VisitFields(Platform::FieldVisitor& visitor) override {
        Custom3DModel::VisitFields(visitor);
        visitor.Field("_modelAnimation", _modelAnimation);
        visitor.Field("_sound", _sound);
    }

protected:
    void SetCurrentState(TState state) { _currentState = state; }
    // Null when the template gives none.
    Platform::ClipPlayer* ModelAnimation() const { return _modelAnimation.Get(); }

private:
    Platform::Handle<Platform::ClipPlayer> _modelAnimation;
    std::string _sound;  // the clip name; empty for none
    TState _currentState{};
};

}  // namespace VoxelEngine
