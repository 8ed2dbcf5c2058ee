#pragma once
// The wave spawner of a gameplay scene: places zombie creatures from `enemies` at `points`, one
// spawn routine every `runTime` seconds, each placing its creature 3 seconds after it began.
//
// `SpawnCount` is the number of creatures of the current wave still to claim: 12 when a spawner
// is created, 4 after each next-level step, and refilled by the kill tally: each time the kills
// reach a multiple of 4 (having been off one), a wave of up to 4 is granted, never more than the
// kills still missing. A creature goes to the spawn point whose index is `SpawnCount` at the
// moment it is placed, so a wave of 4 begun from rest lands at points 2, 1, 0 and 0.
//
// `totalEnimiesLenght` picks the template: `enemies[totalEnimiesLenght - 1]`. A new process
// starts with the last template; each next-level step moves one place towards the front. When a
// creature is about to be placed with the counter outside 1..enemies.size(), the counter is set
// to enemies.size() first: the list starts over from its end.
//
// Before its first frame the spawner also sets the level's target (InGamelevleGreen::totalEnemies)
// from the stored "totalenemies"; a stored value below 1 means 12.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
}

namespace game {

class Level1 : public engine::Component {
public:
    // ----- Editor fields -----
    std::vector<engine::ObjectTemplate> enemies;           // creature templates
    std::vector<engine::Ref<engine::SceneObject>> points;  // spawn points (at least 12)
    float runTime = 2.0f;  // seconds between the starts of two spawn routines

    // ----- Process-wide values (0 in a new process, kept across scene loads) -----
    static std::int32_t SpawnCount;          // creatures of the wave still to claim
    static std::int32_t totalEnimiesLenght;  // the template counter (1-based)

    static constexpr std::int32_t kOpeningWave = 12;
    static constexpr std::int32_t kNextLevelWave = 4;
    static constexpr std::int32_t kRefillWave = 4;
    static constexpr std::int32_t kRefillEvery = 4;  // kills
    static constexpr std::int32_t kDefaultTarget = 12;
    static constexpr double kSpawnWaitSeconds = 3.0;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Refill();
    engine::Routine SpawnRoutine(double wait);
    void PlaceCreature();

    bool isGreeterValue = false;  // the refill is armed: the kills have left a multiple of 4
    float currentRunTime = 0.0f;  // time gathered towards the next spawn routine
};

}  // namespace game
