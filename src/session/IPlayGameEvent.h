#pragma once

namespace VoxelEngine {

// The "play_game" event of one stretch of play; its clock starts when it is made.
class IPlayGameEvent {
public:
    virtual ~IPlayGameEvent() = default;

    // Stops the clock and sends the event.
    virtual void LogEvent() = 0;
};

}  // namespace VoxelEngine
