#include "game/level/kill_tally.h"

#include <fmt/format.h>

#include "engine/audio/one_shot.h"
#include "engine/core/enabled_list.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/saturating.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/feedback/kill_popups.h"
#include "packages/creature_ai/creature_ai.h"

namespace game {

std::int32_t KillTally::death_counter = 0;

void KillTally::InstallDeadStateHook(engine::World& world) {
    creature_ai::CreatureAI::SetDeadStateHook(world, &KillTally::OnCreatureDead);
}

void KillTally::OnCreatureDead(creature_ai::CreatureAI& creature, engine::SceneObject& object) {
    // A world without a store (a bare test world) keeps no coins.
    engine::PrefStore* store = object.GetWorld().GetServices().Find<engine::PrefStore>();
    if (!store) return;
    engine::PrefStore& prefs = *store;
    // Every death pays, before anything else of the dead-state handling; not flushed here.
    prefs.SetInt("coins", engine::SaturatingAdd(prefs.GetInt("coins", 0), kCoinsPerKill));
    // The blow, the creature's last groan and the coins it pays, all heard at once.
    engine::World& world = object.GetWorld();
    engine::PlayOneShot(world, "hit");
    engine::PlayOneShot(world, "groan", {.volume = 0.7f, .pitch = 0.85f});
    engine::PlayOneShot(world, "coin", {.volume = 0.6f});
    for (KillPopups* popups : engine::EnabledList<KillPopups>::Of(world))
        popups->Show(object, kCoinsPerKill);
    if (creature.GetDeathType() != creature_ai::DeathType::Ragdoll) return;
    death_counter = engine::SaturatingAdd(death_counter, 1);
    engine::Log::Info(
        fmt::format("TOTAL ZOMBIES DEATH: {} his name :{}", death_counter, object.Name()));
    object.GetWorld().Destroy(object, kRagdollRemoveDelaySeconds);
}

HS_REGISTER_TYPE(KillTally) {
    type.Static("death_counter", &KillTally::death_counter);
}

}  // namespace game
