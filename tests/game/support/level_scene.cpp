/*
 * Drives the gameplay scene for the level tests and finds its parts by object name or tag.
 * Creatures takes a snapshot of the live ones, and RunAndWatch compares such snapshots frame by
 * frame to tell new arrivals from those already there. StartLevel has to come first, since the
 * lookups read the loaded world.
 */
#include "game/support/level_scene.h"

#include <cmath>
#include <unordered_set>

#include "game/level/kill_tally.h"

namespace game_test {

void LevelTest::StartLevel() {
    Load("Level");
    Frames(1);
}

game::InGamelevleGreen& LevelTest::Controller() {
    auto* c = ComponentOn<game::InGamelevleGreen>("LevelController");
    EXPECT_NE(c, nullptr);
    return *c;
}

game::Level1& LevelTest::Spawner() {
    auto* s = ComponentOn<game::Level1>("Spawner");
    EXPECT_NE(s, nullptr);
    return *s;
}

creature_ai::PlayerHealth& LevelTest::Health() {
    engine::SceneObject* player = World().FindWithTag("Player");
    EXPECT_NE(player, nullptr);
    auto* health = player->GetComponentInChildren<creature_ai::PlayerHealth>();
    EXPECT_NE(health, nullptr);
    return *health;
}

std::vector<engine::SceneObject*> LevelTest::Creatures() {
    std::vector<engine::SceneObject*> out;
    for (const auto& object : World().Objects()) {
        if (!World().Resolve(object->Id())) continue;
        // rfind from position 0 is a prefix test; the parent check leaves out child objects whose
        // names also begin with Zombie.
        if (object->Name().rfind("Zombie", 0) == 0 && !object->transform.Parent()) {
            out.push_back(object.get());
        }
    }
    return out;
}

std::vector<Placement> LevelTest::RunAndWatch(double seconds) {
    std::unordered_set<std::uint64_t> seen;
    auto key = [](engine::ObjectId id) {
        // Index and generation together make the key, so a new creature in a reused slot still
        // counts as new.
        return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
    };
    for (engine::SceneObject* c : Creatures())
        seen.insert(key(c->Id()));
    std::vector<Placement> placed;
    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    for (int i = 0; i < frames; ++i) {
        Frames(1);
        for (engine::SceneObject* c : Creatures()) {
            if (!seen.insert(key(c->Id())).second) continue;
            const engine::Vector3 p = c->transform.Position();
            // Spawn points stand 10 apart, so x = 42 rounds to point 4.
            placed.push_back({c->Name(), static_cast<int>(std::lround(p.x / 10.0f)),
                              World().GetTime().GameTime()});
        }
    }
    return placed;
}

void LevelTest::KillsReach(int kills) {
    game::KillTally::death_counter = kills;
    Frames(1);
}

}  // namespace game_test
