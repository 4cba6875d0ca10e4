#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Task.h"

namespace Platform {
class FieldVisitor;
namespace Ui {
class RectTransform;
}
}  // namespace Platform

namespace ZivGames {

class AbstractWindow;
class WindowTransitionController;

// How a window comes in or goes: a data asset shared by the windows that name it. It holds the
// windows of its latest run only: a run that starts stops the one still going. Its tasks run on
// the window transition controller. This base shows the next window and finishes after one
// frame.
class WindowTransition : public Platform::Asset,
                         public std::enable_shared_from_this<WindowTransition> {
public:
    // Either window may be null.
    using Callback = std::function<void(AbstractWindow* lastWindow, AbstractWindow* nextWindow)>;

    explicit WindowTransition(std::string name) : Asset(std::move(name)) {}

    void InitializeTransition(AbstractWindow* lastWindow, AbstractWindow* nextWindow);
    // Needs a next window, else logs "Transition could not be completed." and does nothing.
    void InitOpenWindowTransition(Callback finished, Platform::Ui::RectTransform* targetTransform);
    // Needs a last window, else logs as above.
    void InitClosePageTransition(Callback finished, Platform::Ui::RectTransform* targetTransform);
    // Calls the callback with the two windows, then OnFinish.
    void FinishTransition();

    AbstractWindow* LastWindow() const { return _lastWindow.Get(); }
    AbstractWindow* NextWindow() const { return _nextWindow.Get(); }

    Platform::Event<> OnFinish;

    // The asset's settings, named as the data names them; the base has none.
    virtual void VisitFields(Platform::FieldVisitor& /*visitor*/) {}

protected:
    virtual Platform::Task BeginOpenWindowTransition(Platform::Ui::RectTransform* targetTransform);
    virtual Platform::Task BeginCloseWindowTransition(Platform::Ui::RectTransform* targetTransform);

    // Waits one frame, then finishes.
    Platform::Task FinishAfterOneFrame();
    // Puts the window's pivot on the target's.
    static void MoveToTarget(AbstractWindow& window, Platform::Ui::RectTransform* targetTransform);
    // The window's holder activated, its canvas group at the alpha.
    static void ShowHolder(AbstractWindow& window, float alpha);
    static void SetAlpha(AbstractWindow* window, float alpha);

    Platform::Handle<AbstractWindow> _lastWindow;
    Platform::Handle<AbstractWindow> _nextWindow;
    Callback callback;

private:
    // Keeps the asset alive while its task runs, whoever else lets it go.
    static Platform::Task KeepAlive(std::shared_ptr<WindowTransition> self,
                                    Platform::TaskHandle running);
    void Start(Callback finished, Platform::Task transition);

    Platform::Handle<WindowTransitionController> _runner;
    Platform::TaskHandle _running;
};

}  // namespace ZivGames
