/*
 * Finds a world's sky, works out how far from the sun its light can be seen, and registers the
 * fields by name. A sky joins the world's list when enabled and leaves it when disabled; Of takes
 * the front of that list.
 */
#include "engine/render/sky.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"

namespace engine {

const Sky* Sky::Of(const World& world) {
    const std::vector<Sky*>& skies = EnabledList<Sky>::Of(world);
    return skies.empty() ? nullptr : skies.front();
}

float Sky::SunReach() const {
    constexpr float kInvisible = 0.25f / 255.0f;
    const float size = glm::radians(std::clamp(sunSize, 0.0f, 45.0f));
    // At 2.5 degrees: acos(0.99905 - 0.0003), about 2.87 degrees.
    const float disc = std::acos(std::clamp(std::cos(size) - kSunEdge, -1.0f, 1.0f));
    const float brightest = std::max({sunColor.r, sunColor.g, sunColor.b, 0.0f}) * glow;
    // With no glow the division below would be by zero, and a ratio above 1 has no arc cosine.
    if (brightest <= kInvisible) return glm::degrees(disc);
    // glow * colour * cos^48 falls to kInvisible at this angle.
    const float halo =
        std::acos(std::pow(kInvisible / brightest, 1.0f / static_cast<float>(kHaloPower)));
    return glm::degrees(std::max(disc, halo));
}

void Sky::OnEnable() {
    listed_.Join(*this);
}

void Sky::OnDisable() {
    listed_.Leave();
}

HS_REGISTER_TYPE(Sky) {
    type.Field("zenithColor", &Sky::zenithColor)
        .Field("sunColor", &Sky::sunColor)
        .Field("sunSize", &Sky::sunSize)
        .Field("glow", &Sky::glow);
}

}  // namespace engine
