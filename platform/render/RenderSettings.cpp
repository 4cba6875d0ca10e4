/*
 * Keeps one set of fog values for the whole process behind static getters and setters. They all go
 * through one function-local object, and the setters store what they are given without checking
 * it.
 */
#include "platform/render/RenderSettings.h"

namespace Platform {
namespace {

struct Values {
    bool Fog = false;
    glm::vec4 FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    Platform::FogMode Mode = Platform::FogMode::Linear;
    float FogStart = 0.0f;
    float FogEnd = 300.0f;
};

// Built on the first call, so the defaults are in place whichever accessor runs first.
Values& Current() {
    static Values values;
    return values;
}

}  // namespace

bool RenderSettings::Fog() {
    return Current().Fog;
}
void RenderSettings::SetFog(bool on) {
    Current().Fog = on;
}
// The reference points at the shared value, so a later SetFogColor or Reset shows through it.
const glm::vec4& RenderSettings::FogColor() {
    return Current().FogColor;
}
void RenderSettings::SetFogColor(const glm::vec4& color) {
    Current().FogColor = color;
}
FogMode RenderSettings::FogMode() {
    return Current().Mode;
}
// Inside the class the name FogMode means the getter, so the enum has to be qualified here.
void RenderSettings::SetFogMode(Platform::FogMode mode) {
    Current().Mode = mode;
}
float RenderSettings::FogStartDistance() {
    return Current().FogStart;
}
void RenderSettings::SetFogStartDistance(float distance) {
    Current().FogStart = distance;
}
float RenderSettings::FogEndDistance() {
    return Current().FogEnd;
}
void RenderSettings::SetFogEndDistance(float distance) {
    Current().FogEnd = distance;
}
void RenderSettings::Reset() {
    Current() = Values{};
}

}  // namespace Platform
