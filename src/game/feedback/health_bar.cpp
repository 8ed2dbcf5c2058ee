/*
 * Shows the player's health as a fill amount and a matching colour. Each Update looks for the
 * player if none is held, works out the share of health left, and passes it to ColourAt for the
 * tint.
 */
#include "game/feedback/health_bar.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

engine::Color HealthBar::ColourAt(float part) const {
    // Stretches the middle third over 0..1: a part of 0.5 gives (0.5 - 0.333) * 3 = 0.5, an even
    // mix.
    const float blend = std::clamp((part - 1.0f / 3.0f) * 3.0f, 0.0f, 1.0f);
    return lowColour + (healthyColour - lowColour) * blend;
}

void HealthBar::Update() {
    if (!health_) {
        health_ = creature_ai::PlayerHealth::OfPlayer(GetWorld());
        if (!health_) return;
    }
    engine::Image* bar = fill.Get();
    if (!bar) return;
    const creature_ai::PlayerHealth& h = *health_;
    // A maximum of zero or less shows an empty bar instead of dividing by it.
    share = h.maxHealth > 0.0f ? std::clamp(h.currentHealth / h.maxHealth, 0.0f, 1.0f) : 0.0f;
    bar->SetFillAmount(share);
    bar->color = ColourAt(share);
}

HS_REGISTER_TYPE(HealthBar) {
    type.Field("fill", &HealthBar::fill)
        .Field("healthyColour", &HealthBar::healthyColour)
        .Field("lowColour", &HealthBar::lowColour)
        .Field("share", &HealthBar::share);
}

}  // namespace game
