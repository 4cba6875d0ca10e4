/*
 * Each run makes one helper object, hands it a move for the last window and one for the next where
 * they exist, and returns at once. The task is then over while the windows still slide, so
 * FinishTransition is called by the helper's completion callback and not by the task. Ends of
 * moves are screen points, while the entry offset is in the window's local units.
 */
#include "scenes/windows/PanToRightWindowTransition.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTween.h"
#include "scenes/windows/AbstractWindow.h"
#include "scenes/windows/PanToRightWindowTransitionMotionHelper.h"

namespace ZivGames {
namespace {

Platform::Ui::RectTransform* RectOf(AbstractWindow& window) {
    return window.Object().GetComponent<Platform::Ui::RectTransform>();
}

// The window's width in screen pixels.
float ScreenWidth(const Platform::Ui::RectTransform& rect) {
    const Platform::Ui::RectPlacement placement = rect.Placement();
    // The scale turns local units into pixels: a width of 1000 at a scale of 0.5 is 500 pixels.
    return placement.local.Size().x * placement.scale.x;
}

}  // namespace

Platform::Task PanToRightWindowTransition::BeginOpenWindowTransition(
    Platform::Ui::RectTransform* targetTransform) {
    PanToRightWindowTransitionMotionHelper& helper = CreateHelper();
    if (AbstractWindow* last = LastWindow()) {
        // Minus one width is to the left: a window at x 400 that is 500 pixels wide goes to -100.
        Leave(helper, *last, -1);
    }
    if (AbstractWindow* next = NextWindow(); next && RectOf(*next)) {
        Platform::Ui::RectTransform& rect = *RectOf(*next);
        const glm::vec2 position = Platform::Ui::ScreenPosition(rect);
        Platform::Ui::SetScreenPosition(rect, {position.x - ScreenWidth(rect), position.y});
        // A positive offset starts the window on the right; closing passes the negative width and
        // starts it on the left.
        Enter(helper, *next, rect.LocalRect().Size().x, targetTransform);
    }
    co_return;
}

Platform::Task PanToRightWindowTransition::BeginCloseWindowTransition(
    Platform::Ui::RectTransform* targetTransform) {
    PanToRightWindowTransitionMotionHelper& helper = CreateHelper();
    if (AbstractWindow* last = LastWindow()) {
        Leave(helper, *last, 1);
    }
    if (AbstractWindow* next = NextWindow(); next && RectOf(*next)) {
        Enter(helper, *next, -RectOf(*next)->LocalRect().Size().x, targetTransform);
    }
    co_return;
}

PanToRightWindowTransitionMotionHelper& PanToRightWindowTransition::CreateHelper() {
    AbstractWindow* owner = NextWindow() != nullptr ? NextWindow() : LastWindow();
    Platform::SceneObject* holder = owner != nullptr ? owner->WindowHolder() : nullptr;
    Platform::Transform* parent = holder != nullptr ? holder->GetTransform().Parent() : nullptr;
    // The callback owns a shared pointer to this asset, because the task ends before the moves do
    // and KeepAlive ends with the task. The asset must itself be held by a shared_ptr.
    return PanToRightWindowTransitionMotionHelper::Create(
        Platform::Engine::Current(), parent,
        [self = shared_from_this()] { self->FinishTransition(); });
}

void PanToRightWindowTransition::Enter(PanToRightWindowTransitionMotionHelper& helper,
                                       AbstractWindow& window, float offset,
                                       Platform::Ui::RectTransform* targetTransform) const {
    Platform::Ui::RectTransform& rect = *RectOf(window);
    // The same x on both corners shifts the rectangle without widening it.
    rect.SetOffsetMin({offset, 0});
    rect.SetOffsetMax({offset, 0});
    // Activated after the offsets are set, so the window does not first appear at its old place.
    if (Platform::SceneObject* holder = window.WindowHolder()) {
        holder->SetActive(true);
    }
    const glm::vec2 target = targetTransform != nullptr
                                 ? Platform::Ui::ScreenPosition(*targetTransform)
                                 : Platform::Ui::ScreenPosition(rect);
    helper.Move(rect, target, duration, easeTypeEntering);
}

void PanToRightWindowTransition::Leave(PanToRightWindowTransitionMotionHelper& helper,
                                       AbstractWindow& window, float widths) const {
    if (Platform::Ui::RectTransform* rect = RectOf(window)) {
        const glm::vec2 position = Platform::Ui::ScreenPosition(*rect);
        // Leaving uses the entering ease and the same duration, so both windows travel in step.
        helper.Move(*rect, {position.x + widths * ScreenWidth(*rect), position.y}, duration,
                    easeTypeEntering);
    }
}

void PanToRightWindowTransition::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("duration", duration);
    visitor.Field("easeTypeEntering", easeTypeEntering);
}

}  // namespace ZivGames
