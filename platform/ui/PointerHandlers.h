#pragma once

#include "platform/ui/PointerEventData.h"

namespace Platform::Ui {

// Interfaces a component implements to hear pointers. An event goes to the first component
// that implements its interface on the object under the pointer or above it.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Every move of a held pointer, to the handler found when it was pressed.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

// Once a held pointer has moved the drag threshold from its press, before its drag there, to
// the handler found when it was pressed. A pointer whose drag began this way does not click.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

// At the release of a pointer whose drag began.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

// The mouse wheel, to the handler under the mouse.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& event) = 0;
};

// To the handler that received the pointer's down, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// A release over the same handler the press found.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

}  // namespace Platform::Ui
