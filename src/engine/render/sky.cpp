#include "engine/render/sky.h"

#include "engine/core/registry.h"

namespace engine {

const Sky* Sky::Of(const World& world) {
    const std::vector<Sky*>& skies = EnabledList<Sky>::Of(world);
    return skies.empty() ? nullptr : skies.front();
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
