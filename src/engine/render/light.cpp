/*
 * Enabled lights put themselves in a list held by their world's services, and LightingOf lays the
 * front light's forward direction and two colours over the caller's fallback. The order of
 * enabling decides which light counts; when the front one is disabled, the next takes its place.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// The world's enabled lights in the order they were enabled: one of its services.
struct EnabledLights {
    std::vector<Light*> list;
};

}  // namespace

Lighting Light::LightingOf(const World& world, const Lighting& fallback) {
    const auto* enabled = world.GetServices().Find<EnabledLights>();
    if (!enabled || enabled->list.empty()) return fallback;
    const Light& light = *enabled->list.front();
    Lighting lighting = fallback;
    lighting.direction = light.GetTransform().Forward();
    lighting.lightColor = light.color;
    lighting.ambientColor = light.ambientColor;
    return lighting;
}

Light::~Light() {
    // Takes this light out of the list, which would otherwise keep a dangling pointer; it does
    // nothing if already disabled.
    Light::OnDisable();
}

void Light::OnEnable() {
    if (list_) return;
    list_ = &WorldServices().FindOrEmplace<EnabledLights>().list;
    list_->push_back(this);
}

void Light::OnDisable() {
    if (!list_) return;
    list_->erase(std::remove(list_->begin(), list_->end(), this), list_->end());
    list_ = nullptr;
}

HS_REGISTER_TYPE(Light) {
    type.Field("color", &Light::color).Field("ambientColor", &Light::ambientColor);
}

}  // namespace engine
