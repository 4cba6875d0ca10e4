#pragma once

#include "platform/core/Component.h"

namespace Platform::Ui {

// Fades, locks or lets touches through a whole subtree of the interface. Alphas multiply down
// the tree; one group that is not interactable, or does not block raycasts, decides for all
// below it. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    // Controls below accept taps.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Touches stop at the graphics below instead of passing through them.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // What the groups on an object and above it make of it.
    static float AlphaAt(const SceneObject& object);
    static bool InteractableAt(const SceneObject& object);
    static bool BlocksRaycastsAt(const SceneObject& object);

    void VisitFields(FieldVisitor& visitor) override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace Platform::Ui
