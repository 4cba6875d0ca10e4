#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"

namespace Platform {
class Keyboard;
}

namespace Platform::Ui {

class Graphic;
class Text;

// A line the player types into, focused by a click or by navigation. While focused it takes
// the keyboard's composed text (UTF-8, so any input method's characters), up to its character
// limit; Backspace removes the last character; Return submits. Its text graphic shows the text,
// what an input method is composing, and a caret; the placeholder shows while it is empty and
// not focused.
class TextField : public Component, public IPointerClickHandler, public ISelectable {
public:
    const std::string& GetText() const { return _text; }
    // Cut to the character limit.
    void SetText(std::string text);
    // In characters; 0 for none.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    bool Focused() const { return _focused; }

    void SetTextComponent(Text* text) { _textComponent = text; }
    void SetPlaceholder(Graphic* placeholder) { _placeholder = placeholder; }

    // Handlers hear the text, in the order they were added; then the bound actions run.
    void AddSubmitHandler(std::function<void(const std::string&)> handler);
    ActionList& OnSubmitActions() { return _onSubmit; }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsInteractable() const override;
    void SetFocused(bool focused) override;
    // Return while focused.
    void Submit() override;
    // Asks the current navigation for the focus.
    void OnPointerClick(const PointerEventData& event) override;

    // The caret drawn after the text.
    static constexpr const char* Caret = "|";

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override { Show(); }
    void OnUpdate() override;

private:
    void Type(Keyboard& keyboard);
    void Show();

    std::string _text;
    int _characterLimit = 0;
    bool _interactable = true;
    bool _focused = false;
    std::string _composition;  // shown as it was at the last update
    Handle<Text> _textComponent;
    Handle<Graphic> _placeholder;
    std::vector<std::function<void(const std::string&)>> _submitHandlers;
    ActionList _onSubmit;
};

}  // namespace Platform::Ui
