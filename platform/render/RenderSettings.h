#pragma once

#include <glm/vec4.hpp>

namespace Platform {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Process-wide render values (main thread only).
class RenderSettings {
public:
    static bool Fog();
    static void SetFog(bool on);
    static const glm::vec4& FogColor();
    static void SetFogColor(const glm::vec4& color);
    static Platform::FogMode FogMode();
    static void SetFogMode(Platform::FogMode mode);
    static float FogStartDistance();
    static void SetFogStartDistance(float distance);
    static float FogEndDistance();
    static void SetFogEndDistance(float distance);
    // Back to the defaults: fog off, grey, linear from 0 to 300.
    static void Reset();
};

}  // namespace Platform
