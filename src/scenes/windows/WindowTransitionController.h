#pragma once

#include "platform/core/Handle.h"
#include "platform/core/SingleInstance.h"

namespace Platform::Ui {
class RectTransform;
}

namespace ZivGames {

class AbstractWindow;
class WindowTransition;

// Picks and runs the transition of a window that opens or closes: a window laid out for
// portrait turns a landscape screen with its rotation transition; every other window uses its
// own transition. Windows come to rest on the canvas rectangle.
class WindowTransitionController : public Platform::SingleInstance<WindowTransitionController> {
public:
    // The transition of the next window; when it has finished, the last window is destroyed
    // or, with only disableLastWindow, its holder deactivated.
    void RunOpenPageTransition(AbstractWindow* lastWindow, AbstractWindow* nextWindow,
                               bool destroyLastWindow, bool disableLastWindow);
    // The transition of the closing last window, which is destroyed at its end.
    void RunClosePageTransition(AbstractWindow* lastWindow, AbstractWindow* nextWindow);

    // Portrait or portrait upside down.
    static bool IsDeviceInPortrait();
    // No next window, or one not laid out for portrait.
    static bool IsExpectedLandscape(const AbstractWindow* nextWindow);

    Platform::Ui::RectTransform* CanvasRect() const;
    void SetCanvasRect(Platform::Ui::RectTransform* rect);

    void VisitFields(Platform::FieldVisitor& visitor) override;

private:
    void FinishedOpenPageTransition(AbstractWindow* lastWindow, AbstractWindow* nextWindow);
    static void FinishedClosePageTransition(AbstractWindow* lastWindow, AbstractWindow* nextWindow);

    bool _disableLastWindow = false;
    bool _destroyAfterTransition = true;
    Platform::Handle<Platform::Ui::RectTransform> _canvasRect;
};

}  // namespace ZivGames
