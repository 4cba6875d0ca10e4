#pragma once

namespace VoxelEngine {

// The platform settings the session forces while a world is played and restores afterwards:
// anti-aliasing, target frame rate and multi-touch input. Found among the components of the
// loaded scenes; skipped when there is none.
class IPlaySettings {
public:
    virtual ~IPlaySettings() = default;

    // Samples per pixel; 0 is off.
    virtual int AntiAliasing() const = 0;
    virtual void SetAntiAliasing(int samples) = 0;
    virtual int TargetFrameRate() const = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual bool MultiTouchEnabled() const = 0;
    virtual void SetMultiTouchEnabled(bool enabled) = 0;
};

}  // namespace VoxelEngine
