#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace Platform::Ui {

// The pointers as the window sees them: the mouse and each finger on a touch screen, written
// by the window (or a test) before the interface handles them. Positions are screen pixels
// with y up from the bottom-left corner.
class PointerInput {
public:
    static constexpr int MouseId = -1;  // touches count from 0

    struct Pointer {
        int id = MouseId;
        glm::vec2 position{0.0f};
        bool pressed = false;
    };

    // Adds the pointer or updates it.
    void Set(int id, const glm::vec2& position, bool pressed);
    // A lifted finger; a pointer that was pressed counts as released where it last was.
    void Remove(int id);
    const std::vector<Pointer>& Pointers() const { return _pointers; }

    // The mouse wheel's steps at a screen point, added up until the interface takes them.
    void Scroll(const glm::vec2& position, const glm::vec2& steps);
    const glm::vec2& ScrollPosition() const { return _scrollPosition; }
    const glm::vec2& ScrollDelta() const { return _scrollDelta; }
    void ClearScroll() { _scrollDelta = glm::vec2(0.0f); }

private:
    std::vector<Pointer> _pointers;
    glm::vec2 _scrollPosition{0.0f};
    glm::vec2 _scrollDelta{0.0f};
};

}  // namespace Platform::Ui
