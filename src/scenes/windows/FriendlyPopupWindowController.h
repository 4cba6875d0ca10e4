#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "scenes/windows/AbstractWindow.h"
#include "scenes/windows/AlertIcon.h"

namespace Platform::Ui {
class Button;
class Image;
class Text;
}  // namespace Platform::Ui

namespace ZivGames {

// The general message popup: a title, a text, a first button, an optional second button and
// close button, an optional icon. Each button closes the popup, then runs its action.
class FriendlyPopupWindowController : public AbstractWindow {
public:
    using Action = std::function<void()>;

    // The eight arguments in their order; an absent action leaves its button out (the first
    // button always shows), an absent or NONE icon type shows no icon.
    static Args WindowArgs(std::string title, std::string text, std::string firstButtonText,
                           Action firstButtonAction,
                           std::optional<AlertIcon::AlertType> iconType = std::nullopt,
                           Action closeButtonAction = nullptr, std::string secondButtonText = {},
                           Action secondButtonAction = nullptr);

    // Fewer than eight arguments leave the popup as its template made it.
    void SetupWindow(Platform::SceneObject& windowHolder, CloseCallback closeWindow,
                     DestroyCallback destroyWindow, const Args& args) override;

    bool HasSecondButton() const { return _hasSecondButton; }
    bool HasCloseButton() const { return _hasCloseButton; }
    bool HasIcon() const { return _hasIcon; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    // Attaches the three button handlers.
    void OnStart() override;

private:
    void ReadArgs(const Args& args);
    void ShowIcon(std::optional<AlertIcon::AlertType> iconType);
    void Attach(Platform::Ui::Button* button, const Action& action);

    Platform::Handle<Platform::Ui::Text> _title;
    Platform::Handle<Platform::Ui::Text> _text;
    Platform::Handle<Platform::Ui::Button> _firstButton;
    Platform::Handle<Platform::Ui::Text> _firstButtonText;
    Action _firstButtonAction;
    bool _hasSecondButton = false;
    Platform::Handle<Platform::Ui::Button> _secondButton;
    Platform::Handle<Platform::Ui::Text> _secondButtonText;
    Action _secondButtonAction;
    bool _hasCloseButton = false;
    Platform::Handle<Platform::Ui::Button> _closeButton;
    Action _closeButtonAction;
    std::vector<AlertIcon> _icons;
    bool _hasIcon = false;
    Platform::Handle<Platform::Ui::Image> _iconImage;
};

}  // namespace ZivGames
