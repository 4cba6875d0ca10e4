#include "platform/anim/EaseType.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>

namespace Platform {
namespace {

constexpr float BackOvershoot = 1.70158f;
constexpr float BackInOutOvershoot = BackOvershoot * 1.525f;
constexpr float HalfPi = std::numbers::pi_v<float> / 2;

float InBack(float t) {
    return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t;
}

float InOutBack(float t) {
    const float c = BackInOutOvershoot;
    if (t < 0.5f) {
        const float u = 2 * t;
        return u * u * ((c + 1) * u - c) / 2;
    }
    const float u = 2 * t - 2;
    return (u * u * ((c + 1) * u + c) + 2) / 2;
}

float Linear(float t) {
    return t;
}
float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InSine(float t) {
    return 1 - std::cos(t * HalfPi);
}
float OutSine(float t) {
    return std::sin(t * HalfPi);
}
float InExpo(float t) {
    return t <= 0 ? 0.0f : std::exp2(10 * t - 10);
}

// The Out ease of an In ease: the same shape turned end for end; the InOut ease: the In ease
// over the first half, the Out ease over the second.
template <float (*In)(float)>
float Out(float t) {
    return 1 - In(1 - t);
}
template <float (*In)(float)>
float InOut(float t) {
    return t < 0.5f ? In(2 * t) / 2 : Out<In>(2 * t - 1) / 2 + 0.5f;
}

// In the order of EaseType.
constexpr float (*Eases[])(float) = {
    Linear,         InQuad, Out<InQuad>, InOut<InQuad>, InCubic, Out<InCubic>,
    InOut<InCubic>, InSine, OutSine,     InOut<InSine>, InExpo,  Out<InExpo>,
    InOut<InExpo>,  InBack, Out<InBack>, InOutBack,
};
static_assert(std::size(Eases) == static_cast<std::size_t>(EaseType::InOutBack) + 1);

}  // namespace

float Ease(EaseType type, float t) {
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(Eases) ? Eases[index](t) : t;
}

}  // namespace Platform
