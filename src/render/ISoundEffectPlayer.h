#pragma once

#include <string>

namespace VoxelEngine {

// Plays sound effects by clip name: the seam to the sound manager, which installs itself.
// Without one installed, effects stay silent. Main thread only.
class ISoundEffectPlayer {
public:
    virtual ~ISoundEffectPlayer() = default;

    // Volume 0..1.
    virtual void PlaySoundEffect(const std::string& clip, float volume) = 0;

    // Null when none is installed.
    static ISoundEffectPlayer* Installed();
    // Null uninstalls. The caller keeps the object alive while it is installed.
    static void Install(ISoundEffectPlayer* player);
};

}  // namespace VoxelEngine
