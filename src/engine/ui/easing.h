#pragma once
// Easing curves: how an animation's progress (0 at its start, 1 at its end) turns into how far its
// value has gone. The tweens, a scroll view's snapping and the menus' panel animations use them.
//
//   const float eased = engine::Eased(engine::Ease::OutCubic, elapsed / duration);
//   position = glm::mix(from, to, eased);
//
// The usual family, each in three forms: In starts slowly, Out ends slowly, InOut does both.
//   Quad, Cubic, Quart  t², t³, t⁴
//   Sine                a quarter sine wave
//   Expo                2^(10 (t - 1)): nearly still, then fast
//   Back                pulls back a little before it goes (Out: overshoots and returns)
//   Elastic             a spring's swing around the end (In: around the start)
//   Bounce              a ball coming to rest against the end
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1, and holds those values outside
// 0..1, so an animation always starts and ends on its own values. Back and Elastic leave 0..1 in
// between.
//
// In scene data and the automation an Ease is its number (the registry shows enumerations as
// numbers): Linear 0, then In, Out, InOut for each family in the order above: InQuad 1, OutQuad
// 2, InOutQuad 3, InCubic 4 ... InOutBounce 24. A number outside that range eases linearly.

#include <cstdint>

namespace engine {

enum class Ease : std::int32_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr std::int32_t kEaseCount = static_cast<std::int32_t>(Ease::InOutBounce) + 1;

// The eased progress for progress `t`.
float Eased(Ease ease, float t);

// Whether `ease` is one of the curves above (a number from data may not be).
bool IsValid(Ease ease);
// "OutCubic"; "unknown" for a number that names no curve.
const char* ToString(Ease ease);

}  // namespace engine
