/*
 * Takes a snapshot of the round from the kill tally, the level's target, the game clock, the
 * stored preferences and the level's dialogs, and turns such a snapshot into one sentence.
 * ReadRound writes nothing to the world, so it can be polled until the outcome leaves Playing.
 * Describe works from the snapshot alone.
 */
#include "game/autopilot/headless_round.h"

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/level/in_gamelevle_green.h"
#include "game/level/kill_tally.h"

namespace game {
namespace {

bool Shown(const engine::Ref<engine::SceneObject>& object) {
    const engine::SceneObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

const InGamelevleGreen* FindLevel(engine::World& world) {
    // The first level component in the world's object order is taken; null means there is none,
    // and then only the tally can end the round.
    for (const auto& owned : world.Objects()) {
        if (const auto* level = owned->GetComponent<InGamelevleGreen>()) return level;
    }
    return nullptr;
}

}  // namespace

RoundState ReadRound(engine::World& world) {
    RoundState round;
    round.kills = KillTally::death_counter;
    round.target = InGamelevleGreen::totalEnemies;
    round.seconds = world.GetTime().GameTime();
    // Without a preference store, level and coins keep their 0.
    if (const auto* prefs = world.GetServices().Find<engine::PrefStore>()) {
        round.level = prefs->GetInt("currlevel1");
        round.coins = prefs->GetInt("coins");
    }
    const InGamelevleGreen* level = FindLevel(world);
    // Lost is tested first, so a raised game-over dialog outranks a full tally: 12 kills of 12
    // still read as Lost. The target must be above 0, or 0 kills of 0 would count as cleared.
    if (level && Shown(level->Dialog_Over)) {
        round.outcome = RoundOutcome::Lost;
    } else if ((level && Shown(level->Dialog_Cleared)) ||
               (round.target > 0 && round.kills >= round.target)) {
        round.outcome = RoundOutcome::Cleared;
    }
    return round;
}

std::string Describe(const RoundState& r) {
    switch (r.outcome) {
        case RoundOutcome::Cleared:
            return fmt::format(
                "LEVEL {} CLEARED: {} kills of {} in {:.1f} s of play; {} coins in all.", r.level,
                r.kills, r.target, r.seconds, r.coins);
        case RoundOutcome::Lost:
            return fmt::format(
                "GAME OVER on LEVEL {}: {} kills of {} in {:.1f} s of play; {} coins in all.",
                r.level, r.kills, r.target, r.seconds, r.coins);
        case RoundOutcome::Playing:
            break;
    }
    return fmt::format(
        "LEVEL {} still going after {:.1f} s of play: {} kills of {}; {} coins in all.", r.level,
        r.seconds, r.kills, r.target, r.coins);
}

}  // namespace game
