/*
 * Polls the engine's last input source on each update and writes the outcome straight to the
 * canvas group, keeping no shown state of its own.
 */
#include "player/TouchControlsVisibility.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"

namespace VoxelEngine {

void TouchControlsVisibility::OnCreate() {
    if (!_group) {
        Platform::Log::Warning("[TouchControlsVisibility] {} has no canvas group to show or hide",
                               Object().Name());
    }
}

void TouchControlsVisibility::OnUpdate() {
    // Fetched again on each update; with no group the update does nothing.
    Platform::Ui::CanvasGroup* group = _group.Get();
    if (group == nullptr) {
        return;
    }
    const bool shown = GetEngine().Input().LastSource() == Platform::InputSource::Touch;
    // Touch gives alpha 1 and both flags true; another source gives alpha 0 and both false, so
    // unseen controls do not take pointers.
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}

void TouchControlsVisibility::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_group", _group);
}

}  // namespace VoxelEngine
