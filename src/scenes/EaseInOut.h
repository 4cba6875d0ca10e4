#pragma once

#include "platform/anim/Curve.h"

namespace ZivGames {

// From start to end over duration with zero slope at both ends: start + (end - start) ·
// (3u² - 2u³), u = t / duration; end after the duration.
inline Platform::Curve EaseInOut(float start, float end, float duration) {
    return Platform::Curve({{0, start, 0, 0}, {duration, end, 0, 0}});
}

}  // namespace ZivGames
