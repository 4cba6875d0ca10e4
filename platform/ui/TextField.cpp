/*
 * Edits a line of UTF-8 text from the keyboard and mirrors it into a text graphic and a
 * placeholder. While the field is focused and interactable, each update runs Type, which edits a
 * copy; SetText then cuts it to the limit and calls Show. Composition and caret are added only for
 * the graphic, so submit handlers hear just the entered text.
 */
#include "platform/ui/TextField.h"

#include "platform/core/FieldVisitor.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace Platform::Ui {

void TextField::SetText(std::string text) {
    if (_characterLimit > 0) {
        text = std::string(FirstUtf8Characters(text, static_cast<std::size_t>(_characterLimit)));
    }
    _text = std::move(text);
    Show();
}

void TextField::SetCharacterLimit(int limit) {
    _characterLimit = limit;
    // Puts the present text through the cut again: a new limit of 3 turns "abcde" into "abc".
    SetText(std::move(_text));
}

void TextField::AddSubmitHandler(std::function<void(const std::string&)> handler) {
    _submitHandlers.push_back(std::move(handler));
}

bool TextField::IsInteractable() const {
    return _interactable && CanvasGroup::InteractableAt(Object());
}

void TextField::SetFocused(bool focused) {
    _focused = focused;
    _composition.clear();
    Show();
}

void TextField::Submit() {
    if (!_focused || !IsInteractable()) {
        return;
    }
    // The loop runs over a copy, because a handler may add another one and reallocate the vector.
    const auto handlers = _submitHandlers;
    for (const auto& handler : handlers) {
        handler(_text);
    }
    _onSubmit.Invoke();
}

void TextField::OnPointerClick(const PointerEventData&) {
    FocusNavigation* navigation = FocusNavigation::Current();
    if (navigation != nullptr && IsInteractable()) {
        navigation->Focus(this);
    }
}

void TextField::OnUpdate() {
    Keyboard* keyboard = Keyboard::Current();
    if (_focused && keyboard != nullptr && IsInteractable()) {
        Type(*keyboard);
    }
}

void TextField::Type(Keyboard& keyboard) {
    std::string text = _text;
    // Backspace goes first, so it removes a character entered earlier, not one arriving in this
    // update.
    if (keyboard.GetKeyDown(KeyCode::Backspace)) {
        PopUtf8Character(text);
    }
    text += keyboard.TakeText();
    // Composing alters the shown line but not the text, so it has to count as a change by itself.
    const bool changed = text != _text || keyboard.Composition() != _composition;
    // Stored before SetText, whose call to Show draws it.
    _composition = keyboard.Composition();
    if (changed) {
        SetText(std::move(text));
    }
}

void TextField::Show() {
    if (Text* shown = _textComponent.Get()) {
        shown->SetText(_focused ? _text + _composition + Caret : _text);
    }
    if (Graphic* placeholder = _placeholder.Get()) {
        placeholder->SetEnabled(_text.empty() && !_focused);
    }
}

void TextField::VisitFields(FieldVisitor& visitor) {
    visitor.Field("text", _text);
    visitor.Field("characterLimit", _characterLimit);
    visitor.Field("interactable", _interactable);
    visitor.Field("textComponent", _textComponent);
    visitor.Field("placeholder", _placeholder);
    visitor.Field("onSubmit", _onSubmit);
}

}  // namespace Platform::Ui
