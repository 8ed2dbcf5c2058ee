/*
 * Spawns creatures over time from a wave budget held in a static counter. Each frame Update first
 * lets Refill top the budget up from the kill tally, then gathers frame time, and each full period
 * starts a SpawnRoutine. That routine claims one creature, waits, and has PlaceCreature choose
 * template and point from the static counters as they stand by then. Several routines can be
 * waiting at once, so a claim and its placement are separate moments.
 */
#include "game/level/level1.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/saturating.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/instantiate.h"
#include "game/level/in_gamelevle_green.h"
#include "game/level/kill_tally.h"

namespace game {

std::int32_t Level1::SpawnCount = 0;
std::int32_t Level1::totalEnimiesLenght = 0;

namespace {

// Sums of float frame times fall a hair short of the whole seconds they stand for
// (120 × 1/60 gives 1.9999988): the timer forgives that much.
constexpr float kTimerTolerance = 1e-4f;

}  // namespace

void Level1::Awake() {
    SpawnCount = kOpeningWave;
}

void Level1::Start() {
    // The counter is static, so a value of 2 or more left by an earlier scene is kept, while 0 or
    // 1 goes back to the list's size: 1 with five templates becomes 5. The stored length is
    // consulted only when the list is empty.
    if (totalEnimiesLenght <= 1) {
        totalEnimiesLenght = static_cast<std::int32_t>(enemies.size());
        if (totalEnimiesLenght <= 0) {
            totalEnimiesLenght = Service<engine::PrefStore>().GetInt("LenghtEnimes");
            engine::Log::Info(fmt::format("lenth of enemies: {}", totalEnimiesLenght));
        }
    }
    const std::int32_t stored = Service<engine::PrefStore>().GetInt("totalenemies");
    InGamelevleGreen::totalEnemies = stored >= 1 ? stored : kDefaultTarget;
}

void Level1::Update() {
    Refill();
    // With nothing left to claim the timer stands still and keeps the time it has gathered. Refill
    // runs before this test, so a wave granted this frame counts at once.
    if (SpawnCount < 1) return;
    currentRunTime += GetWorld().GetTime().DeltaTime();
    if (currentRunTime + kTimerTolerance >= runTime) {
        currentRunTime = 0.0f;
        StartRoutine(SpawnRoutine(kSpawnWaitSeconds));
    }
}

void Level1::Refill() {
    const std::int32_t kills = KillTally::death_counter;
    const bool onMultiple = kills % kRefillEvery == 0;
    // Arming makes each multiple grant one wave, not one per frame. At 0 kills the flag is still
    // false, so the opening wave stands; kill 1 arms it, and kill 4 grants and disarms. With a
    // target of 6, kill 4 leaves 2 missing, so the wave is 2.
    if (!onMultiple) isGreeterValue = true;
    if (isGreeterValue && onMultiple) {
        // Never more than the kills still missing; 0 or less ends the spawning.
        const std::int32_t missing = engine::SaturatingSub(InGamelevleGreen::totalEnemies, kills);
        SpawnCount = missing <= kRefillWave ? missing : kRefillWave;
        isGreeterValue = false;
    }
}

engine::Routine Level1::SpawnRoutine(double wait) {
    if (SpawnCount <= 0) co_return;
    // Claimed before the wait, so Update sees the smaller count while this creature is still
    // pending and does not start a routine for it again.
    SpawnCount -= 1;
    co_await engine::Seconds(wait);
    PlaceCreature();
    co_await engine::Seconds(wait);
}

void Level1::PlaceCreature() {
    const auto templates = static_cast<std::int32_t>(enemies.size());
    if (templates == 0) {
        engine::Log::Warning("Level1: no creature templates in enemies, nothing placed");
        return;
    }
    if (points.empty()) {
        engine::Log::Warning("Level1: no spawn points, nothing placed");
        return;
    }
    if (totalEnimiesLenght < 1 || totalEnimiesLenght > templates) totalEnimiesLenght = templates;
    const engine::ObjectTemplate& creature =
        enemies[static_cast<std::size_t>(totalEnimiesLenght - 1)];

    // The point is the number of creatures of the wave not yet claimed, read now.
    const auto last = static_cast<std::int32_t>(points.size()) - 1;
    std::int32_t index = SpawnCount;
    if (index < 0 || index > last) {
        engine::Log::Warning(fmt::format("Level1: no spawn point {} ({} points); using point {}",
                                         index, points.size(), std::clamp(index, 0, last)));
        index = std::clamp(index, 0, last);
    }
    engine::SceneObject* point = points[static_cast<std::size_t>(index)].Get();
    if (!point) {
        engine::Log::Warning(fmt::format("Level1: spawn point {} is gone, nothing placed", index));
        return;
    }
    engine::Instantiate(GetWorld(), creature, point->transform.Position(),
                        point->transform.Rotation());
}

HS_REGISTER_TYPE(Level1) {
    type.Field("enemies", &Level1::enemies)
        .Field("points", &Level1::points)
        .Field("runTime", &Level1::runTime)
        .Static("SpawnCount", &Level1::SpawnCount)
        .Static("totalEnimiesLenght", &Level1::totalEnimiesLenght);
}

}  // namespace game
