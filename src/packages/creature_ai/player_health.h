#pragma once
// The player's health. Creatures that reach the player deal their attack damage here; the level
// controller watches `currentHealth` for a game over (below 1).

#include "engine/core/component.h"

namespace creature_ai {

class PlayerHealth : public engine::Component {
public:
    float maxHealth = 100.0f;
    float currentHealth = 100.0f;  // set to maxHealth when the component wakes

    void Awake() override;
    // Lowers the health by `amount` (never below 0); ignored once the player is dead, and for
    // amounts of 0 or less (damage never heals).
    void TakeDamage(float amount);
    bool IsDead() const { return currentHealth <= 0.0f; }
};

}  // namespace creature_ai
