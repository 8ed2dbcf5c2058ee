#pragma once
// The gameplay test scene "Level" (tests/game/assets/scenes/level.json): the level controller
// "LevelController", the wave spawner "Spawner" with 12 spawn points "Point0".."Point11" at
// x = 0, 10, .., 110 and the templates ZombieA, ZombieB, ZombieC; the spawn point "SpawnPoint"
// at (0, 0, -5000) turned 90° about up, far from the creatures; the cars CarRed and CarBlue,
// each tagged "Player" with its PlayerHealth on a child "Chassis"; the in-play interface
// "UiInGame" with the labels "Coins" and "LevelNo"; the dialogs and their on and off lists; the
// loading screen "Loading" with "Bar" and "Percent"; and a recording ad host.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/level/in_gamelevle_green.h"
#include "game/level/level1.h"
#include "game/support/level_fixture.h"
#include "packages/creature_ai/player_health.h"

namespace game_test {

// A creature as the spawner placed it.
struct Placement {
    std::string name;  // the template's root name: "ZombieA", "ZombieB" or "ZombieC"
    int point = -1;    // the spawn point it stood on when it appeared
    double time = 0;   // game time of the frame it appeared in
};

class LevelTest : public GameTest {
protected:
    // Loads "Level" and runs its first frame.
    void StartLevel();
    game::InGamelevleGreen& Controller();
    game::Level1& Spawner();
    creature_ai::PlayerHealth& Health();  // the spawned car's

    // Live creatures (objects named Zombie*), in creation order.
    std::vector<engine::SceneObject*> Creatures();
    // Runs frames for `seconds` and notes every creature that appears meanwhile.
    std::vector<Placement> RunAndWatch(double seconds);

    // Sets the kill tally and runs one frame.
    void KillsReach(int kills);
};

}  // namespace game_test
