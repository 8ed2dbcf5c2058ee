/*
 * Brings both fractions into 0..1 through one helper, in the setters and again on waking.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"

namespace engine {
namespace {

float Fraction(float f) {
    // std::clamp would pass a NaN through, since its comparisons are all false, so NaN becomes 0
    // first.
    return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

}  // namespace

void Scrollbar::SetSize(float fraction) {
    size = Fraction(fraction);
}

void Scrollbar::SetValue(float fraction) {
    value = Fraction(fraction);
}

void Scrollbar::Awake() {
    SetSize(size);
    SetValue(value);
}

HS_REGISTER_TYPE(Scrollbar) {
    type.Field("size", &Scrollbar::size);
    type.Field("value", &Scrollbar::value);
    type.Method("SetSize", &Scrollbar::SetSize);
    type.Method("SetValue", &Scrollbar::SetValue);
}

}  // namespace engine
