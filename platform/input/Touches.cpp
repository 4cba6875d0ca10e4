/*
 * Keeps the touches of one frame as a small state machine. BeginFrame clears out the finished ones
 * and resets the rest, then Begin, Move, End and CancelAll record the new events, and readers
 * reach the result through Current. A finished touch keeps its place and its id until the next
 * BeginFrame.
 */
#include "platform/input/Touches.h"

#include <algorithm>

namespace Platform {

namespace {

bool IsDown(const Touch& touch) {
    return touch.phase != Touch::Phase::Ended && touch.phase != Touch::Phase::Canceled;
}

}  // namespace

Touches::Touches() : _previous(_current) {
    _current = this;
}

Touches::~Touches() {
    if (_current == this) {
        _current = _previous;
    }
}

Touches::Touches(Unlisted) : _previous(nullptr) {}

const Touches& Touches::Current() {
    static const Touches none{Unlisted{}};
    return _current != nullptr ? *_current : none;
}

bool Touches::Contains(int fingerId) const {
    return std::any_of(_touches.begin(), _touches.end(),
                       [fingerId](const Touch& touch) { return touch.fingerId == fingerId; });
}

void Touches::BeginFrame() {
    std::erase_if(_touches, [](const Touch& touch) { return !IsDown(touch); });
    for (Touch& touch : _touches) {
        touch.phase = Touch::Phase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
}

void Touches::Begin(int fingerId, const glm::vec2& position) {
    if (Contains(fingerId)) {
        return;
    }
    // Inserting before the first larger id keeps the list ordered: id 1 goes between 0 and 2.
    const auto place = std::find_if(_touches.begin(), _touches.end(),
                                    [fingerId](const Touch& t) { return t.fingerId > fingerId; });
    _touches.insert(place, Touch{fingerId, position, glm::vec2(0.0f), Touch::Phase::Began});
}

void Touches::Move(int fingerId, const glm::vec2& position) {
    Touch* touch = FindDown(fingerId);
    if (touch == nullptr || touch->position == position) {
        return;
    }
    // A touch that began this frame stays Began with no delta; only its position follows.
    if (touch->phase != Touch::Phase::Began) {
        touch->deltaPosition += position - touch->position;
        touch->phase = Touch::Phase::Moved;
    }
    touch->position = position;
}

void Touches::End(int fingerId, const glm::vec2& position) {
    // The last stretch counts as motion: a touch from an earlier frame at (10, 10) that ends at
    // (14, 10) reports Ended with a delta of (4, 0).
    Move(fingerId, position);
    if (Touch* touch = FindDown(fingerId)) {
        touch->phase = Touch::Phase::Ended;
    }
}

void Touches::CancelAll() {
    for (Touch& touch : _touches) {
        if (IsDown(touch)) {
            touch.phase = Touch::Phase::Canceled;
        }
    }
}

Touch* Touches::FindDown(int fingerId) {
    const auto found = std::find_if(_touches.begin(), _touches.end(), [fingerId](const Touch& t) {
        return t.fingerId == fingerId && IsDown(t);
    });
    return found == _touches.end() ? nullptr : &*found;
}

}  // namespace Platform
