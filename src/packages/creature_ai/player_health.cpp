#include "packages/creature_ai/player_health.h"

#include <algorithm>

#include "engine/core/registry.h"

namespace creature_ai {

void PlayerHealth::Awake() {
    currentHealth = maxHealth;
}

void PlayerHealth::TakeDamage(float amount) {
    // Negative damage would heal; healing is not this call's business.
    if (IsDead() || !(amount > 0.0f)) return;
    currentHealth = std::max(0.0f, currentHealth - amount);
}

HS_REGISTER_TYPE(PlayerHealth) {
    type.Field("maxHealth", &PlayerHealth::maxHealth)
        .Field("currentHealth", &PlayerHealth::currentHealth)
        .Method("TakeDamage", &PlayerHealth::TakeDamage);
}

}  // namespace creature_ai
