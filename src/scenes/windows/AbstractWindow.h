#pragma once

#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "services/LocalizedField.h"

namespace Platform::Ui {
class CanvasGroup;
}

namespace ZivGames {

class WindowTransition;

// The base of every window: a modal panel that the windows manager opens from a template
// under a holder of its own, and closes through the window's transition.
class AbstractWindow : public Platform::Component {
public:
    using CloseCallback = std::function<void(AbstractWindow& window, bool ignoreTransition)>;
    using DestroyCallback = std::function<void(Platform::SceneObject& windowHolder)>;
    // What a window is opened with; each window reads its own entries.
    using Args = std::vector<std::any>;

    // Stores the holder and the callbacks, then refreshes the localized texts.
    virtual void SetupWindow(Platform::SceneObject& windowHolder, CloseCallback closeWindow,
                             DestroyCallback destroyWindow, const Args& args);
    void CloseWindow() { CloseWindow(false); }
    // A window already closing through its transition closes again only to go at once.
    virtual void CloseWindow(bool ignoreTransition);
    void DestroyWindow();

    // The holder's canvas group; null without a holder or a group on it.
    Platform::Ui::CanvasGroup* WindowCanvasGroup() const;
    Platform::SceneObject* WindowHolder() const { return _windowHolder.Get(); }
    void LanguageChanged() { UpdateLocalizedFields(); }
    void UpdateLocalizedFields();

    const std::shared_ptr<WindowTransition>& GetWindowTransition() const {
        return _windowTransition;
    }
    const std::shared_ptr<WindowTransition>& GetRotationTransition() const {
        return _rotationTransition;
    }
    void SetWindowTransition(std::shared_ptr<WindowTransition> transition);
    void SetRotationTransition(std::shared_ptr<WindowTransition> transition);
    // Laid out for portrait.
    bool IsPortrait() const { return _isPortrait; }
    void SetPortrait(bool portrait) { _isPortrait = portrait; }
    std::vector<Localization::LocalizedField>& TextsToTranslate() { return _textsToTranslate; }

    // A close was asked for and the window is on its way out.
    bool IsClosing() const { return _closing; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    // Takes the localization service's lookup; drops it on destruction.
    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::Handle<Platform::SceneObject> _windowHolder;
    CloseCallback _closeWindow;
    DestroyCallback _destroyWindow;
    std::shared_ptr<WindowTransition> _windowTransition;
    std::shared_ptr<WindowTransition> _rotationTransition;
    bool _isPortrait = false;
    std::vector<Localization::LocalizedField> _textsToTranslate;
    Platform::Handle<Localization::LocationProvider> _locationProvider;
    bool _closing = false;
};

}  // namespace ZivGames
