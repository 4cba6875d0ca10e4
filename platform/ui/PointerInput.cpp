/*
 * Keeps the latest state of each pointer, one entry per id, and gathers wheel steps until a reader
 * clears them.
 */
#include "platform/ui/PointerInput.h"

#include <algorithm>

namespace Platform::Ui {

void PointerInput::Set(int id, const glm::vec2& position, bool pressed) {
    const auto found = std::find_if(_pointers.begin(), _pointers.end(),
                                    [id](const Pointer& pointer) { return pointer.id == id; });
    if (found == _pointers.end()) {
        _pointers.push_back({id, position, pressed});
    } else {
        *found = {id, position, pressed};
    }
}

void PointerInput::Remove(int id) {
    // An unknown id changes nothing.
    std::erase_if(_pointers, [id](const Pointer& pointer) { return pointer.id == id; });
}

void PointerInput::Scroll(const glm::vec2& position, const glm::vec2& steps) {
    _scrollPosition = position;
    // Steps add up while the position is replaced: two scrolls of (0, 1) read as (0, 2) at the
    // second point.
    _scrollDelta += steps;
}

}  // namespace Platform::Ui
