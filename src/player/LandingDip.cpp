/*
 * Runs the dip as a coroutine that updates the offset once a frame, while the owner reads it
 * through Offset().
 */
#include "player/LandingDip.h"

#include <algorithm>

namespace VoxelEngine {

// The coroutine keeps a reference to `time`, not a copy, so the clock must outlive the task.
Platform::Task LandingDip::Dip(const Platform::GameTime& time) {
    const float half = Duration * 0.5f;
    // With a half of 0.1 s, both t = 0.05 and t = 0.15 give 0.5, an offset of 0.05: once going
    // down, once coming back.
    for (float t = 0.0f; t < Duration; t += time.deltaTime) {
        const float toTurn = t < half ? t / half : (Duration - t) / half;
        _offset = Depth * std::clamp(toTurn, 0.0f, 1.0f);
        co_await Platform::WaitOneFrame();
    }
    // The last frame inside the loop usually leaves a small offset, so it is cleared here.
    _offset = 0.0f;
}

}  // namespace VoxelEngine
