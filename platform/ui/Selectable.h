#pragma once

namespace Platform::Ui {

// An element that keyboard and controller navigation can focus and press: buttons, toggles,
// text fields. Implemented by components on an object with a rectangle; the focused one shows
// it.
class ISelectable {
public:
    virtual ~ISelectable() = default;
    // Navigation passes over elements that are not interactable.
    virtual bool IsInteractable() const = 0;
    virtual void SetFocused(bool focused) = 0;
    // Enter or the controller's A on the focused element.
    virtual void Submit() = 0;
};

}  // namespace Platform::Ui
