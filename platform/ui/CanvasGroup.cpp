/*
 * Combines the enabled groups from an object up to the top of its tree, alphas by product and
 * flags by logical and. The three queries share one walk and start from 1 or true, so an object
 * with no groups is opaque, interactable and blocks raycasts. Nothing is cached, so a changed
 * group counts from the next call.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"

namespace Platform::Ui {
namespace {

// Includes groups on the object itself; pass its parent to leave them out.
template <class Visit>
void ForEachGroupAbove(const SceneObject& object, Visit visit) {
    for (const Transform* node = &object.GetTransform(); node != nullptr; node = node->Parent()) {
        for (const CanvasGroup* group : node->Object().GetComponents<CanvasGroup>()) {
            if (group->Enabled()) {
                visit(*group);
            }
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroupAbove(object, [&](const CanvasGroup& group) { alpha *= group._alpha; });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool interactable = true;
    ForEachGroupAbove(object,
                      [&](const CanvasGroup& group) { interactable &= group._interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool blocks = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& group) { blocks &= group._blocksRaycasts; });
    return blocks;
}

void CanvasGroup::VisitFields(FieldVisitor& visitor) {
    visitor.Field("alpha", _alpha);
    visitor.Field("interactable", _interactable);
    visitor.Field("blocksRaycasts", _blocksRaycasts);
}

}  // namespace Platform::Ui
