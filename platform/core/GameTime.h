#pragma once

namespace Platform {

// Frame and game time, advanced by the frame loop. Seconds throughout.
struct GameTime {
    float deltaTime = 0;           // scaled duration of the current frame
    float unscaledDeltaTime = 0;   // real duration of the current frame
    float time = 0;                // scaled time at the start of the current frame
    float timeSinceSceneLoad = 0;  // scaled time since the last single scene load
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;          // the physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the physics steps catch up on
    int frameCount = 0;                    // frames started so far; 1 during the first frame
};

}  // namespace Platform
