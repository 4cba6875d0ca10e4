#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/TypeName.h"
#include "scenes/BackKeyTakers.h"
#include "scenes/windows/AbstractWindow.h"

namespace Platform {
class Template;
}

namespace ZivGames {

// Keeps the open windows as a stack of holders on the window canvas, the last one on top.
// Each window is made from the first template whose window is of the asked class, under a
// holder of its own, and comes and goes through its transition. Windows are modal: the holder
// template covers the screen and takes every pointer that would reach what lies behind, and the
// back key closes the top one before it steps back a scene. Main thread only.
class WindowsManager : public Platform::SingleInstance<WindowsManager>,
                       public Ziv::Android::IBackKeyTaker {
public:
    static constexpr std::string_view PopupEspecialCaseKey = "AskForReviewWindow";

    // Opens a window of class T over the others; null, with an error, when no template makes
    // one. A window without a transition shows at once and leaves the one below as it is.
    template <class T>
    T* ShowWindow(bool destroyLastWindow, bool disableLastWindow,
                  const AbstractWindow::Args& args = {}) {
        return dynamic_cast<T*>(
            ShowWindow(Platform::DottedTypeName<T>(), destroyLastWindow, disableLastWindow, args));
    }
    // Destroys the window at once without a transition or with ignoreTransition, else runs
    // its close transition.
    void CloseWindow(AbstractWindow& window, bool ignoreTransition);
    // Takes the holder off the stack and destroys it with its window. A holder below that was
    // hidden shows again when it comes on top.
    void DestroyWindow(Platform::SceneObject& holder);
    int GetNumberOfOpenWindows() const { return static_cast<int>(_windowHolderList.size()); }
    // Destroys every window from the top down without transitions, turns a portrait screen to
    // landscape left, then calls onFinish (may be absent).
    void CloseAllWindows(const std::function<void()>& onFinish);
    // The window below the top one; null when fewer than two are open.
    AbstractWindow* GetStackSecondFromTop() const;
    AbstractWindow* GetTopWindow() const;

    // Closes the top window with its transition when one is open and says whether a window
    // took the key. A top window already on its way out takes the key again without a second
    // close.
    bool TakeBackKey() override;

    void SetWindowCanvas(Platform::Transform* canvas);
    void AddWindowTemplate(std::shared_ptr<Platform::Template> windowTemplate);
    void SetWindowHolderTemplate(std::shared_ptr<Platform::Template> holderTemplate);

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    AbstractWindow* ShowWindow(const std::string& className, bool destroyLastWindow,
                               bool disableLastWindow, const AbstractWindow::Args& args);
    const Platform::Template* FindTemplate(const std::string& className) const;
    Platform::SceneObject& CreateHolder(const std::string& className);
    AbstractWindow* WindowAt(int fromTop) const;
    void Prune();

    Platform::Handle<Platform::Transform> _windowCanvas;
    std::vector<std::shared_ptr<Platform::Template>> _windowTemplateReferences;
    std::shared_ptr<Platform::Template> _windowHolderTemplate;
    std::vector<Platform::Handle<Platform::SceneObject>> _windowHolderList;
};

}  // namespace ZivGames
