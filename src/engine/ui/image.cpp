#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // A NaN (0/0 from an empty bar) would slip through clamp; an empty bar shows nothing.
    fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Awake() {
    SetFillAmount(fillAmount);
}

HS_REGISTER_TYPE(Image) {
    type.Field("color", &Image::color);
    type.Field("fillAmount", &Image::fillAmount);
    type.Field("sprite", &Image::sprite);
    type.Field("imageType", &Image::imageType);
    type.Field("cornerRadius", &Image::cornerRadius);
    type.Field("outlineWidth", &Image::outlineWidth);
    type.Field("outlineColor", &Image::outlineColor);
    type.Field("raycastTarget", &Image::raycastTarget);
    type.Method("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace engine
