/*
 * Links a window to whoever opened it through a holder and two callbacks: closing hands over the
 * window itself, destroying hands over the holder. Both paths share the _closing flag, which is
 * not reset here. OnCreate has to run before SetupWindow for the texts to be refreshed during
 * setup, since it fetches the provider they need.
 */
#include "scenes/windows/AbstractWindow.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/windows/WindowTransition.h"
#include "services/LocationProvider.h"

namespace ZivGames {

void AbstractWindow::SetupWindow(Platform::SceneObject& windowHolder, CloseCallback closeWindow,
                                 DestroyCallback destroyWindow, const Args& /*args*/) {
    _windowHolder = &windowHolder;
    _closeWindow = std::move(closeWindow);
    _destroyWindow = std::move(destroyWindow);
    UpdateLocalizedFields();
}

void AbstractWindow::CloseWindow(bool ignoreTransition) {
    if (_closeWindow && (!_closing || ignoreTransition)) {
        // Set before the callback, so a nested CloseWindow(false) does nothing. CloseWindow(true)
        // passes the check even then, which lets a running transition be cut short.
        _closing = true;
        _closeWindow(*this, ignoreTransition);
    }
}

void AbstractWindow::DestroyWindow() {
    // Does not look at _closing, so a window can be destroyed in the middle of its closing
    // transition. Without a holder or a callback the flag stays unchanged.
    if (Platform::SceneObject* holder = _windowHolder.Get(); holder && _destroyWindow) {
        _closing = true;
        _destroyWindow(*holder);
    }
}

Platform::Ui::CanvasGroup* AbstractWindow::WindowCanvasGroup() const {
    Platform::SceneObject* holder = _windowHolder.Get();
    return holder != nullptr ? holder->GetComponent<Platform::Ui::CanvasGroup>() : nullptr;
}

void AbstractWindow::UpdateLocalizedFields() {
    Localization::LocationProvider* provider = _locationProvider.Get();
    // Without a provider the texts keep what they show.
    if (provider == nullptr) {
        return;
    }
    for (Localization::LocalizedField& field : _textsToTranslate) {
        field.UpdateLocalizedText(*provider);
    }
}

void AbstractWindow::SetWindowTransition(std::shared_ptr<WindowTransition> transition) {
    _windowTransition = std::move(transition);
}

void AbstractWindow::SetRotationTransition(std::shared_ptr<WindowTransition> transition) {
    _rotationTransition = std::move(transition);
}

void AbstractWindow::OnCreate() {
    _locationProvider = Localization::LocationProvider::Instance();
}

void AbstractWindow::OnDestroy() {
    _locationProvider = nullptr;
}

void AbstractWindow::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_windowTransition", _windowTransition);
    visitor.Field("_rotationTransition", _rotationTransition);
    visitor.Field("_isPortrait", _isPortrait);
    visitor.Field("_textsToTranslate", _textsToTranslate);
}

}  // namespace ZivGames
