#pragma once

#include <atomic>

namespace Platform {

// Recorded play runs in lockstep: work that a frame starts on a worker thread (a save-file
// read, an asset read) is finished before that frame goes on, so every run of a recording
// takes the same frames however fast the machine is. Off unless set.
class Lockstep {
public:
    static void SetEnabled(bool enabled) { _enabled = enabled; }
    static bool Enabled() { return _enabled; }

private:
    static inline std::atomic<bool> _enabled = false;
};

}  // namespace Platform
