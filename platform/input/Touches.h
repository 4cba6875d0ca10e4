#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace Platform {

// One finger on the screen as the game sees it in the current frame. Positions are screen
// pixels with y up from the bottom-left corner.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };

    int fingerId = 0;  // from 0; the lowest free id at the finger's press
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // since the previous frame; none in the frame it began
    Phase phase = Phase::Began;
};

// The current touch list, ordered by finger id, written by the window once a frame before the
// frame loop reads it (tests write it directly). A touch that ended or was canceled stays in the
// list for the frame that reports it. The mouse is a touch only when the window is asked for
// mouse-as-touch. Main thread only.
//
// The newest list is the current one until it is destroyed.
class Touches {
public:
    Touches();
    ~Touches();
    Touches(const Touches&) = delete;
    Touches& operator=(const Touches&) = delete;

    // An empty list when none exists.
    static const Touches& Current();

    int Count() const { return static_cast<int>(_touches.size()); }
    const Touch& Get(int index) const { return _touches.at(index); }
    std::span<const Touch> All() const { return _touches; }
    bool Contains(int fingerId) const;

    // Starts a frame: drops the touches that ended or were canceled, and makes the others
    // stationary with no motion until they move.
    void BeginFrame();
    // Ignored for a finger id that is already listed.
    void Begin(int fingerId, const glm::vec2& position);
    // Move and End ignore fingers that are not down.
    void Move(int fingerId, const glm::vec2& position);
    void End(int fingerId, const glm::vec2& position);
    void CancelAll();

private:
    struct Unlisted {};
    // Never current: the empty list.
    explicit Touches(Unlisted);
    Touch* FindDown(int fingerId);

    std::vector<Touch> _touches;
    Touches* _previous;

    static inline Touches* _current = nullptr;
};

}  // namespace Platform
