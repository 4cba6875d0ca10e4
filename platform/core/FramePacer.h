#pragma once

#include <chrono>
#include <functional>

namespace Platform {

// Holds a frame loop to a frame rate where nothing else does, such as a swap that does not wait
// for the display: at the end of each frame it sleeps until the frame's share of time is over.
// A frame that ran late starts the schedule again from its end, so the frames after it do not
// hurry to catch up. Unpaced until a frame rate is set.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    struct Timing {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };

    // The steady clock and a sleep of this thread.
    static Timing SystemTiming();
    // The rate to pace to: the display's refresh rate when the swap waits for it (vsync on, a
    // known rate), else the target frame rate.
    static int RateFor(bool vsync, int displayRate, int targetRate);

    explicit FramePacer(Timing timing = SystemTiming());

    // 0 or less: unpaced.
    void SetFrameRate(int framesPerSecond);
    // Once a frame, after it was shown.
    void EndFrame();

private:
    Timing _timing;
    Clock::duration _period{};
    Clock::time_point _released;  // when the last frame ended its wait
    bool _started = false;
};

}  // namespace Platform
