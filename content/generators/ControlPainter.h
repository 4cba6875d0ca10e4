#pragma once

#include <optional>
#include <string_view>

#include "Canvas.h"

namespace Tarrowind::Content {

// Pixels on each side of an on-screen control picture.
constexpr int ControlImageSize = 128;

// The pictures of the on-screen controls.
enum class ControlShape {
    StickBase,   // the stick's frame: a faint disc inside a rim
    StickKnob,   // the knob: a brighter disc
    Jump,        // a disc with an arrow up
    FlyUp,       // a disc with a double chevron up
    FlyDown,     // a disc with a double chevron down
    FlySwitch,   // a disc with a pair of wings
    WalkSwitch,  // a disc with two footprints
    RingOuter,   // the long-press ring's outline
    RingInner    // the long-press ring's filling disc
};

// "stickBase", "stickKnob", "jump", "flyUp", "flyDown", "flySwitch", "walkSwitch", "ringOuter",
// "ringInner".
std::optional<ControlShape> ParseControlShape(std::string_view name);
// White shapes on clear ground, softened at their edges. Everything lies inside the circle
// that touches the picture's sides, and the corners stay clear, so an alpha hit test takes only
// touches on the round button.
Canvas PaintControl(ControlShape shape);

}  // namespace Tarrowind::Content
