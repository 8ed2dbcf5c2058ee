#pragma once
// The player's health. Creatures that reach the player deal their attack damage here; the level
// controller watches `currentHealth` for a game over (below 1).
//
// A player that has fallen off the world (below `fallenBelow` metres: shoved or driven over the
// map's edge) is dead at once, with a line in the log: out there no creature can reach it and the
// level could never end.
//
// The player hears it too: each bite that hurts plays `biteClip`, and while the health is below
// `warningBelow` of the most it can be, `warningClip` beats every `warningEvery` seconds of game
// time (so not while the game stands still), until the player is dead. An empty clip name
// silences that sound.

#include <string>

#include "engine/core/component.h"

namespace engine {
class World;
}

namespace creature_ai {

class PlayerHealth : public engine::Component {
public:
    float maxHealth = 100.0f;
    float currentHealth = 100.0f;  // set to maxHealth when the component wakes
    std::string biteClip = "bite";
    std::string warningClip = "alarm";
    float warningBelow = 0.3f;   // a share of maxHealth
    float warningEvery = 1.0f;   // seconds of game time between two beats
    float fallenBelow = -50.0f;  // metres of height below which the player fell off the world

    void Awake() override;
    void Update() override;
    // Lowers the health by `amount` (never below 0); ignored once the player is dead, and for
    // amounts of 0 or less (damage never heals).
    void TakeDamage(float amount);
    bool IsDead() const { return currentHealth <= 0.0f; }
    // The health of the player's character: on the object tagged "Player" or one of its
    // children; null while the level has not spawned it.
    static PlayerHealth* OfPlayer(const engine::World& world);
    // True while the health is above 0 and below warningBelow of maxHealth.
    bool IsLow() const;

private:
    double nextWarning_ = 0.0;  // game time of the next beat while low
};

}  // namespace creature_ai
