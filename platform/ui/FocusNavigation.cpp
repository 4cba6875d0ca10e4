/*
 * Moves a single focus between selectable elements in response to key presses. Each press that
 * needs them gathers the reachable elements afresh, by casting a ray at each one's centre as a
 * pointer would, and a move or a submit then works from that list. The focus is held through a
 * handle, and changes to it go through one method, which tells the old and the new element. The
 * candidates' raw pointers are for use right after gathering, not in later frames.
 */
#include "platform/ui/FocusNavigation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Platform::Ui {

namespace {

struct Way {
    KeyCode key;
    KeyCode gamepadKey;
    glm::vec2 direction;  // y up, as on the canvas
};

// The order matters when several keys go down in one frame: the first match here moves the focus,
// and the others are ignored.
constexpr std::array<Way, 4> Ways{{
    {KeyCode::UpArrow, KeyCode::GamepadUp, {0.0f, 1.0f}},
    {KeyCode::DownArrow, KeyCode::GamepadDown, {0.0f, -1.0f}},
    {KeyCode::LeftArrow, KeyCode::GamepadLeft, {-1.0f, 0.0f}},
    {KeyCode::RightArrow, KeyCode::GamepadRight, {1.0f, 0.0f}},
}};

// Off the line of the move counts twice its distance along it.
constexpr float SidewaysWeight = 2.0f;

// An object counts as within itself, so an element whose own graphic is hit passes too.
bool IsWithin(const SceneObject& object, const SceneObject& ancestor) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        if (&at->Object() == &ancestor) {
            return true;
        }
    }
    return false;
}

ISelectable* SelectableOf(Component* component) {
    return dynamic_cast<ISelectable*>(component);
}

}  // namespace

// Remembers the navigation that was current until now, so that the destructor can make it current
// again.
FocusNavigation::FocusNavigation() : _previous(_current) {
    _current = this;
}

FocusNavigation::~FocusNavigation() {
    if (_current == this) {
        _current = _previous;
    }
}

void FocusNavigation::Focus(Component* element) {
    // Focusing the same element again must not repeat its focus notification.
    if (element == _focused.Get()) {
        return;
    }
    if (ISelectable* old = SelectableOf(_focused.Get())) {
        old->SetFocused(false);
    }
    ISelectable* selectable = SelectableOf(element);
    // A component that is not selectable clears the focus, just as null does.
    _focused = selectable != nullptr ? element : nullptr;
    if (selectable != nullptr) {
        selectable->SetFocused(true);
    }
}

// Looks for the elements only on a key press, so an idle frame costs nothing.
void FocusNavigation::Update(const std::vector<Canvas*>& canvases, const Keyboard* keyboard) {
    const Component* focused = _focused.Get();
    // Comes before the keyboard check, so an element that was disabled or locked loses the focus
    // even when there is no keyboard.
    if (focused != nullptr &&
        (!focused->IsActiveAndEnabled() || !SelectableOf(_focused.Get())->IsInteractable())) {
        Focus(nullptr);
    }
    if (keyboard == nullptr) {
        return;
    }
    for (const Way& way : Ways) {
        if (keyboard->GetKeyDown(way.key) || keyboard->GetKeyDown(way.gamepadKey)) {
            GatherCandidates(canvases);
            Move(way.direction);
            return;
        }
    }
    if (_focused &&
        (keyboard->GetKeyDown(KeyCode::Return) || keyboard->GetKeyDown(KeyCode::GamepadA))) {
        GatherCandidates(canvases);
        // The focused element may have been covered since it got the focus, for example by a
        // window opened over it. It is then no candidate, and the key does nothing.
        if (IsCandidate(_focused.Get())) {
            SelectableOf(_focused.Get())->Submit();
        }
    }
}

bool FocusNavigation::IsCandidate(const Component* component) const {
    return std::any_of(_candidates.begin(), _candidates.end(),
                       [&](const Candidate& c) { return c.component == component; });
}

void FocusNavigation::GatherCandidates(const std::vector<Canvas*>& canvases) {
    _candidates.clear();
    _found.clear();
    for (const Canvas* canvas : canvases) {
        canvas->Object().GetComponentsInChildren(_found);
    }
    for (ISelectable* selectable : _found) {
        auto* component = dynamic_cast<Component*>(selectable);
        const auto* rect = component->Object().GetComponent<RectTransform>();
        if (!component->IsActiveAndEnabled() || rect == nullptr || !selectable->IsInteractable()) {
            continue;
        }
        const glm::vec2 center = rect->ScreenRect().Center();
        // Casts over all canvases, so an element covered at its centre by another one's graphic
        // drops out. A hit on a child, such as a button's label, still counts as the button.
        const Graphic* hit = EventSystem::Raycast(canvases, center);
        if (hit != nullptr && IsWithin(hit->Object(), component->Object())) {
            _candidates.push_back({component, center});
        }
    }
}

void FocusNavigation::Move(const glm::vec2& direction) {
    const auto from = std::find_if(_candidates.begin(), _candidates.end(), [&](const Candidate& c) {
        return c.component == _focused.Get();
    });
    // Covers both no focus and a focused element that can no longer be reached. With no candidates
    // at all, this leaves nothing focused.
    if (from == _candidates.end()) {
        Focus(FirstCandidate());
        return;
    }
    Component* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& candidate : _candidates) {
        const glm::vec2 offset = candidate.center - from->center;
        // The directions have length 1, so this is the distance in pixels along the move. The
        // starting element itself gets 0 and is skipped, as is everything behind it.
        const float along = offset.x * direction.x + offset.y * direction.y;
        if (along <= 0.0f) {
            continue;
        }
        const float sideways = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Moving right, an element at offset (100, 0) scores 100, while one at (60, 30) scores 60
        // + 2 * 30 = 120. The one straight ahead wins although it is further away. On equal scores
        // the earlier candidate stays.
        const float score = along + SidewaysWeight * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = candidate.component;
        }
    }
    // With nothing that way the focus stays where it is; it does not wrap around.
    if (best != nullptr) {
        Focus(best);
    }
}

// The top row's leftmost element.
Component* FocusNavigation::FirstCandidate() const {
    const Candidate* first = nullptr;
    for (const Candidate& candidate : _candidates) {
        // A larger y is higher up. Only exactly equal heights count as one row, so an element half
        // a pixel higher wins over one further left.
        if (first == nullptr || candidate.center.y > first->center.y ||
            (candidate.center.y == first->center.y && candidate.center.x < first->center.x)) {
            first = &candidate;
        }
    }
    return first != nullptr ? first->component : nullptr;
}

}  // namespace Platform::Ui
