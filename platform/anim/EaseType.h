#pragma once

namespace Platform {

// The shapes a tween's progress can follow: each maps 0 to 0 and 1 to 1. The Back eases leave
// the range on the way: below 0 at the start (In) or above 1 near the end (Out).
enum class EaseType {
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

// The eased progress for a linear progress t in 0..1; a value outside the enumeration eases
// linearly.
float Ease(EaseType type, float t);

}  // namespace Platform
