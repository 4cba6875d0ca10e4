/*
 * Fills a popup from a positional argument list and runs the chosen button's action after asking
 * the window to close. WindowArgs packs the values and ReadArgs unpacks them by the same positions
 * and types, so the two must change together. The actions are kept in members, which the click
 * handlers attached in OnStart read at the time of the click.
 */
#include "scenes/windows/FriendlyPopupWindowController.h"

#include <algorithm>
#include <any>

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace ZivGames {
namespace {

// Equals the number of entries WindowArgs packs, and covers the highest index ReadArgs uses, 7.
constexpr std::size_t ArgCount = 8;

// The entry when it holds a T, else T's empty value.
template <class T>
T Arg(const AbstractWindow::Args& args, std::size_t index) {
    // The pointer form gives null on a mismatch instead of throwing. The type must match exactly:
    // a string literal stored as const char* is not a std::string and yields an empty text. The
    // index is not checked here; SetupWindow does that by the list's size.
    const T* value = std::any_cast<T>(&args[index]);
    return value != nullptr ? *value : T{};
}

void SetText(const Platform::Handle<Platform::Ui::Text>& field, std::string text) {
    if (field.IsValid()) {
        field->SetText(std::move(text));
    }
}

template <class T>
void Show(const Platform::Handle<T>& control, bool shown) {
    if (control.IsValid()) {
        control->Object().SetActive(shown);
    }
}

}  // namespace

void AlertIcon::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("sprite", sprite);
    visitor.Field("type", type);
}

AbstractWindow::Args FriendlyPopupWindowController::WindowArgs(
    std::string title, std::string text, std::string firstButtonText, Action firstButtonAction,
    std::optional<AlertIcon::AlertType> iconType, Action closeButtonAction,
    std::string secondButtonText, Action secondButtonAction) {
    // Each entry's index is its parameter's position, from title at 0 to secondButtonAction at 7.
    // The icon type is stored as the optional itself, so it has to be read back as an optional
    // too.
    return {std::move(title),
            std::move(text),
            std::move(firstButtonText),
            std::move(firstButtonAction),
            iconType,
            std::move(closeButtonAction),
            std::move(secondButtonText),
            std::move(secondButtonAction)};
}

void FriendlyPopupWindowController::SetupWindow(Platform::SceneObject& windowHolder,
                                                CloseCallback closeWindow,
                                                DestroyCallback destroyWindow, const Args& args) {
    AbstractWindow::SetupWindow(windowHolder, std::move(closeWindow), std::move(destroyWindow),
                                args);
    // A shorter list is ignored as a whole, leaving texts, buttons and icon as they were; the base
    // setup has been done by then. Entries beyond the eighth are not read.
    if (args.size() >= ArgCount) {
        ReadArgs(args);
    }
}

void FriendlyPopupWindowController::ReadArgs(const Args& args) {
    SetText(_title, Arg<std::string>(args, 0));
    SetText(_text, Arg<std::string>(args, 1));
    SetText(_firstButtonText, Arg<std::string>(args, 2));
    _firstButtonAction = Arg<Action>(args, 3);

    _secondButtonAction = Arg<Action>(args, 7);
    // The action alone decides whether the button appears: a text without an action leaves it
    // hidden. The close button follows the same rule, while the first button is not switched here.
    _hasSecondButton = static_cast<bool>(_secondButtonAction);
    Show(_secondButton, _hasSecondButton);
    if (_hasSecondButton) {
        SetText(_secondButtonText, Arg<std::string>(args, 6));
    }
    _closeButtonAction = Arg<Action>(args, 5);
    _hasCloseButton = static_cast<bool>(_closeButtonAction);
    Show(_closeButton, _hasCloseButton);
    ShowIcon(Arg<std::optional<AlertIcon::AlertType>>(args, 4));
}

void FriendlyPopupWindowController::ShowIcon(std::optional<AlertIcon::AlertType> iconType) {
    // No value and NONE both hide the icon.
    _hasIcon = iconType.has_value() && *iconType != AlertIcon::AlertType::NONE;
    Show(_iconImage, _hasIcon);
    if (!_hasIcon || !_iconImage.IsValid()) {
        return;
    }
    const auto icon = std::find_if(_icons.begin(), _icons.end(),
                                   [&](const AlertIcon& entry) { return entry.type == *iconType; });
    // The first entry of the type wins. If none matches, the image stays active but gets a null
    // sprite, which also removes the picture it had before.
    _iconImage->SetSprite(icon != _icons.end() ? icon->sprite : nullptr);
}

void FriendlyPopupWindowController::OnStart() {
    Attach(_firstButton.Get(), _firstButtonAction);
    Attach(_secondButton.Get(), _secondButtonAction);
    Attach(_closeButton.Get(), _closeButtonAction);
}

// The action must be a member of this window, not a temporary, because the handler keeps a
// reference to it. That way an action set by SetupWindow after OnStart still takes effect.
void FriendlyPopupWindowController::Attach(Platform::Ui::Button* button, const Action& action) {
    if (button == nullptr) {
        return;
    }
    button->AddClickHandler([this, &action] {
        // Copied before closing, since closing may destroy this window and the member with it.
        // After CloseWindow only the local copy is used.
        const Action run = action;
        CloseWindow();
        // A button without an action just closes the popup.
        if (run) {
            run();
        }
    });
}

void FriendlyPopupWindowController::VisitFields(Platform::FieldVisitor& visitor) {
    AbstractWindow::VisitFields(visitor);
    visitor.Field("_title", _title);
    visitor.Field("_text", _text);
    visitor.Field("_firstButton", _firstButton);
    visitor.Field("_firstButtonText", _firstButtonText);
    visitor.Field("_hasSecondButton", _hasSecondButton);
    visitor.Field("_secondButton", _secondButton);
    visitor.Field("_secondButtonText", _secondButtonText);
    visitor.Field("_hasCloseButton", _hasCloseButton);
    visitor.Field("_closeButton", _closeButton);
    visitor.Field("_icons", _icons);
    visitor.Field("_hasIcon", _hasIcon);
    visitor.Field("_iconImage", _iconImage);
}

}  // namespace ZivGames
