/*
 * EndFrame sleeps until one period after the last release, if that is still ahead, through the
 * clock and sleep callables in Timing.
 */
#include "platform/core/FramePacer.h"

#include <thread>

namespace Platform {

FramePacer::Timing FramePacer::SystemTiming() {
    return {[] { return Clock::now(); },
            [](Clock::time_point until) { std::this_thread::sleep_until(until); }};
}

int FramePacer::RateFor(bool vsync, int displayRate, int targetRate) {
    return vsync && displayRate > 0 ? displayRate : targetRate;
}

FramePacer::FramePacer(Timing timing) : _timing(std::move(timing)) {}

void FramePacer::SetFrameRate(int framesPerSecond) {
    // 50 frames per second give 20 ms; a zero period makes EndFrame return at once.
    _period = framesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(1.0 / framesPerSecond))
                                  : Clock::duration{};
}

void FramePacer::EndFrame() {
    if (_period <= Clock::duration{}) {
        return;
    }
    const Clock::time_point now = _timing.now();
    const Clock::time_point due = _released + _period;
    if (_started && now < due) {
        _timing.sleepUntil(due);
        // Storing the due time, not the wake-up time, keeps oversleep from adding up: waking at
        // 20.4 ms still puts the next due time at 40 ms.
        _released = due;
    } else {
        _released = now;
    }
    _started = true;
}

}  // namespace Platform
