/*
 * Keeps the player's health between 0 and its maximum start value, lowering it through TakeDamage
 * or, on a fall, to 0 in Update, which also times the low-health sound. Death is no separate
 * state: it is simply health at 0, which stops further damage and warnings.
 */
#include "packages/creature_ai/player_health.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/one_shot.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace creature_ai {

void PlayerHealth::Awake() {
    // Replaces any currentHealth set before waking.
    currentHealth = maxHealth;
}

void PlayerHealth::TakeDamage(float amount) {
    // Negative damage would heal; healing is not this call's business.
    if (IsDead() || !(amount > 0.0f)) return;
    // A bite of 25 at health 10 leaves 0, not -15. The killing bite is still heard, as death was
    // checked before.
    currentHealth = std::max(0.0f, currentHealth - amount);
    if (!biteClip.empty()) engine::PlayOneShot(GetWorld(), biteClip);
}

PlayerHealth* PlayerHealth::OfPlayer(const engine::World& world) {
    engine::SceneObject* player = world.FindWithTag("Player");
    return player ? player->GetComponentInChildren<PlayerHealth>() : nullptr;
}

bool PlayerHealth::IsLow() const {
    return !IsDead() && currentHealth < warningBelow * maxHealth;
}

void PlayerHealth::Update() {
    if (!IsDead() && GetTransform().Position().y < fallenBelow) {
        engine::Log::Warning(
            fmt::format("player: \"{}\" fell off the world (at a height of {:.0f} m, below {:.0f} "
                        "m); it is dead",
                        GetObject().Path(), GetTransform().Position().y, fallenBelow));
        // Set directly, so no bite sounds. Being dead also keeps the log line from repeating next
        // frame.
        currentHealth = 0.0f;
        return;
    }
    if (!IsLow() || warningClip.empty()) return;
    const engine::Time& time = GetWorld().GetTime();
    // nextWarning_ starts at 0, so the first beat comes as soon as the health is low.
    if (time.TimeScale() <= 0.0f || time.GameTime() < nextWarning_) return;
    // Counted from now, so missed beats are not made up. The floor of 0.1 s keeps a zero or
    // negative interval from playing the clip every frame.
    nextWarning_ = time.GameTime() + std::max(0.1f, warningEvery);
    engine::PlayOneShot(GetWorld(), warningClip, {.volume = 0.8f});
}

HS_REGISTER_TYPE(PlayerHealth) {
    type.Field("maxHealth", &PlayerHealth::maxHealth)
        .Field("currentHealth", &PlayerHealth::currentHealth)
        .Field("biteClip", &PlayerHealth::biteClip)
        .Field("warningClip", &PlayerHealth::warningClip)
        .Field("warningBelow", &PlayerHealth::warningBelow)
        .Field("warningEvery", &PlayerHealth::warningEvery)
        .Field("fallenBelow", &PlayerHealth::fallenBelow)
        .Method("TakeDamage", &PlayerHealth::TakeDamage);
}

}  // namespace creature_ai
