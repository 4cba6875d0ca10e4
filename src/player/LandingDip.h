#pragma once

#include "platform/core/GameTime.h"
#include "platform/core/Task.h"

namespace VoxelEngine {

// The short dip of the camera after a landing: its offset sinks to `Depth` and comes back.
class LandingDip {
public:
    static constexpr float Depth = 0.1f;
    static constexpr float Duration = 0.2f;  // down and back up again

    // How far the camera is lowered now.
    float Offset() const { return _offset; }
    // Runs one dip; a component owns the task.
    Platform::Task Dip(const Platform::GameTime& time);

private:
    float _offset = 0.0f;
};

}  // namespace VoxelEngine
