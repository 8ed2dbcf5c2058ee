/*
 * Turns an animation's progress into eased progress with closed-form curves. Eased settles the
 * ends and whatever lies outside them, then hands the open range between to Curve, which picks the
 * formula. The formulas may therefore be slightly off at 0 and 1: InExpo alone would start at
 * 2^-10, not 0. Nothing here keeps state.
 */
#include "engine/ui/easing.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;             // about a tenth of overshoot
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot over half the time
// One swing per 3 units of 10t, or 0.3 of the progress; the InOut form below takes 4.5 units of
// 20t, or 0.225.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float OutBounce(float t) {
    // Four arcs of one parabola, each lower than the last.
    constexpr float n = 7.5625f;
    // n is d squared, so each arc meets the next at exactly 1: the first at t = 1/d, the second,
    // 0.5/d from its middle, at 0.25 + 0.75.
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Between the end points, which Eased handles.
float Curve(Ease ease, float t) {
    const float u = 1.0f - t;  // what is left
    const float h = 2.0f * t;  // the first half, stretched to 0..1
    const float k = 2.0f - h;  // the second half's remaining part, 1..0
    // Both halves of an InOut curve must meet at 0.5. At t = 0.75, k is 0.5 and InOutQuad gives 1
    // - 0.5 * 0.25 = 0.875.
    const bool first = t < 0.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            return first ? 0.5f * h * h : 1.0f - 0.5f * k * k;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return first ? 0.5f * h * h * h : 1.0f - 0.5f * k * k * k;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - u * u * u * u;
        case Ease::InOutQuart:
            return first ? 0.5f * h * h * h * h : 1.0f - 0.5f * k * k * k * k;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * kPi));
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return first ? 0.5f * std::exp2(20.0f * t - 10.0f)
                         : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
        case Ease::InBack:
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack:
            // InBack mirrored, 1 - InBack(u), with the minus sign multiplied in.
            return 1.0f + u * u * ((kBack + 1.0f) * -u + kBack);
        case Ease::InOutBack:
            return first ? 0.5f * h * h * ((kBackInOut + 1.0f) * h - kBackInOut)
                         : 1.0f - 0.5f * k * k * ((kBackInOut + 1.0f) * k - kBackInOut);
        case Ease::InElastic:
            // The offset 10.75 puts the sine at -1 when t = 1, so the curve lands on 1;
            // OutElastic's 0.75 does the same for 0 at the start.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic: {
            // At t = 0.5 this is sin(-pi/2) = -1, which makes both halves 0.5.
            const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOut);
            return first ? -0.5f * std::exp2(20.0f * t - 10.0f) * wave
                         : 0.5f * std::exp2(-20.0f * t + 10.0f) * wave + 1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(u);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // h runs through 0..2 over the whole curve: the first half plays the bounce backwards
            // into 0..0.5, the second forwards into 0.5..1.
            return first ? 0.5f * (1.0f - OutBounce(1.0f - h))
                         : 0.5f * (1.0f + OutBounce(h - 1.0f));
    }
    return t;  // a number from data that names no curve
}

}  // namespace

float Eased(Ease ease, float t) {
    // The ends exactly, whatever rounding the curves do there; NaN counts as not started.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t);
}

bool IsValid(Ease ease) {
    const auto n = static_cast<std::int32_t>(ease);
    return n >= 0 && n < kEaseCount;
}

const char* ToString(Ease ease) {
    // Indexed by the enum's number, so the names must keep the order of Ease.
    static constexpr const char* kNames[kEaseCount] = {
        "Linear",     "InQuad",       "OutQuad",   "InOutQuad", "InCubic",
        "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",  "InOutQuart",
        "InSine",     "OutSine",      "InOutSine", "InExpo",    "OutExpo",
        "InOutExpo",  "InBack",       "OutBack",   "InOutBack", "InElastic",
        "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce"};
    return IsValid(ease) ? kNames[static_cast<std::int32_t>(ease)] : "unknown";
}

}  // namespace engine
