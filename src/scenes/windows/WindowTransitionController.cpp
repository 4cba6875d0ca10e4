/*
 * Chooses a transition for a window change, gives it both windows and the canvas rectangle, and
 * disposes of the last window when it finishes. Opening asks the next window for the transition,
 * closing asks the last. The two flags are stored when an open run is requested and read at its
 * finish; closing ignores them.
 */
#include "scenes/windows/WindowTransitionController.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "platform/ui/RectTransform.h"
#include "scenes/windows/AbstractWindow.h"
#include "scenes/windows/WindowTransition.h"

namespace ZivGames {

using Orientation = Platform::Screen::Orientation;

namespace {

// A window without a rotation transition keeps to its own.
WindowTransition* Choose(const AbstractWindow& window, bool turn) {
    WindowTransition* rotation = window.GetRotationTransition().get();
    // May return null, when the window has no transition of its own either; both callers then run
    // nothing.
    return turn && rotation != nullptr ? rotation : window.GetWindowTransition().get();
}

}  // namespace

void WindowTransitionController::RunOpenPageTransition(AbstractWindow* lastWindow,
                                                       AbstractWindow* nextWindow,
                                                       bool destroyLastWindow,
                                                       bool disableLastWindow) {
    // Stored ahead of the checks below, so the flags change even when no transition runs.
    _destroyAfterTransition = destroyLastWindow;
    _disableLastWindow = disableLastWindow;
    if (nextWindow == nullptr) {
        return;
    }
    // Opening turns the screen one way only: a landscape window opened on a portrait screen uses
    // its own transition.
    const bool turn = nextWindow->IsPortrait() && !IsDeviceInPortrait();
    WindowTransition* transition = Choose(*nextWindow, turn);
    if (transition == nullptr) {
        return;
    }
    transition->InitializeTransition(lastWindow, nextWindow);
    transition->InitOpenWindowTransition(
        [this](AbstractWindow* last, AbstractWindow* next) {
            FinishedOpenPageTransition(last, next);
        },
        CanvasRect());
}

// The last window must not be null, as it is dereferenced to choose the transition. The next may
// be null, which counts as landscape: closing a portrait window with nothing behind it on a
// Portrait screen asks for a turn.
void WindowTransitionController::RunClosePageTransition(AbstractWindow* lastWindow,
                                                        AbstractWindow* nextWindow) {
    // Portrait alone is tested, which matches RotationTransition::TurnScreen: from
    // PortraitUpsideDown its turn would lead to Portrait and not to landscape.
    const bool turn = IsExpectedLandscape(nextWindow) &&
                      Platform::Screen::GetOrientation() == Orientation::Portrait;
    WindowTransition* transition = Choose(*lastWindow, turn);
    if (transition == nullptr) {
        return;
    }
    transition->InitializeTransition(lastWindow, nextWindow);
    transition->InitClosePageTransition(&FinishedClosePageTransition, CanvasRect());
}

bool WindowTransitionController::IsDeviceInPortrait() {
    const Orientation orientation = Platform::Screen::GetOrientation();
    return orientation == Orientation::Portrait || orientation == Orientation::PortraitUpsideDown;
}

bool WindowTransitionController::IsExpectedLandscape(const AbstractWindow* nextWindow) {
    return nextWindow == nullptr || !nextWindow->IsPortrait();
}

void WindowTransitionController::FinishedOpenPageTransition(AbstractWindow* lastWindow,
                                                            AbstractWindow* /*nextWindow*/) {
    if (lastWindow == nullptr) {
        return;
    }
    // Destroying wins when both flags are set. With neither, the last window stays active behind
    // the next.
    if (_destroyAfterTransition) {
        lastWindow->DestroyWindow();
    } else if (_disableLastWindow) {
        if (Platform::SceneObject* holder = lastWindow->WindowHolder()) {
            holder->SetActive(false);
        }
    }
}

void WindowTransitionController::FinishedClosePageTransition(AbstractWindow* lastWindow,
                                                             AbstractWindow* /*nextWindow*/) {
    if (lastWindow != nullptr) {
        lastWindow->DestroyWindow();
    }
}

// Null until a rectangle is set; MoveToTarget then leaves the window where it is.
Platform::Ui::RectTransform* WindowTransitionController::CanvasRect() const {
    return _canvasRect.Get();
}

void WindowTransitionController::SetCanvasRect(Platform::Ui::RectTransform* rect) {
    _canvasRect = rect;
}

void WindowTransitionController::VisitFields(Platform::FieldVisitor& visitor) {
    // Both flags are open to the data, but each RunOpenPageTransition call overwrites them with
    // its arguments.
    visitor.Field("_disableLastWindow", _disableLastWindow);
    visitor.Field("_destroyAfterTransition", _destroyAfterTransition);
    visitor.Field("_canvasRect", _canvasRect);
}

}  // namespace ZivGames
