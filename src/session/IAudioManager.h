#pragma once

namespace VoxelEngine {

// What the session uses of the app's audio manager; the session finds it among the components
// of the loaded scenes and skips these calls when there is none.
class IAudioManager {
public:
    virtual ~IAudioManager() = default;

    virtual void SetAudioListenerActive(bool enabled) = 0;
    virtual void PlayBackgroundMusic() = 0;
    virtual void StopBackgroundMusic() = 0;
    virtual void StopAllSounds() = 0;
    // Stops the fades and clears the clips of every player.
    virtual void Cleanup() = 0;
};

}  // namespace VoxelEngine
