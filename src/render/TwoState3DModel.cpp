/*
 * Switches a model between two states and plays the clip that belongs to the new one. The state is
 * stored before the clip is chosen, and it changes even when there is no player.
 */
#include "render/TwoState3DModel.h"

namespace VoxelEngine {

void TwoState3DModel::VisitFields(Platform::FieldVisitor& visitor) {
    Animated3DModel::VisitFields(visitor);
    visitor.Field("_firstStateAnimation", _firstStateAnimation);
    visitor.Field("_secondStateAnimation", _secondStateAnimation);
}

void TwoState3DModel::ChangeToNextState() {
    SetCurrentState(CurrentState() == ModelState::First ? ModelState::Second : ModelState::First);
    UpdateState();
}

void TwoState3DModel::UpdateState() {
    Platform::ClipPlayer* player = ModelAnimation();
    if (player == nullptr) {
        return;
    }
    player->Stop();
    player->Play(CurrentState() == ModelState::Second ? _secondStateAnimation
                                                      : _firstStateAnimation);
}

void TwoState3DModel::ChangeToDefaultState() {
    SetCurrentState(ModelState::First);
    Platform::ClipPlayer* player = ModelAnimation();
    if (player == nullptr || !player->Play(_firstStateAnimation)) {
        return;
    }
    // The clip must be playing to be posed: jump to its end, apply that pose with Sample, then
    // stop, so the model appears there without visible motion.
    player->SetNormalizedTime(1);
    player->Sample();
    player->Stop();
}

}  // namespace VoxelEngine
