#pragma once
// Scenes for the creature tests, built in code on the headless test engine: a ground box, walls,
// a player with its health, and creatures whose fields are set before they wake.

#include <cmath>
#include <functional>

#include "common/engine_fixture.h"
#include "engine/core/math.h"
#include "packages/creature_ai/creature_ai.h"
#include "packages/creature_ai/player_health.h"

namespace test {

class CreatureTest : public EngineTest {
protected:
    // A static box of `size` centred at `center`, turned by `yawDegrees` about y.
    engine::SceneObject& AddBox(const char* name, engine::Vector3 center, engine::Vector3 size,
                                float yawDegrees = 0.0f);
    // A ground of side × side metres, 1 m thick, whose top is at y = 0.
    engine::SceneObject& AddGround(float side = 30.0f);
    // An object tagged "Player" at `position`, its PlayerHealth on a child (as on the car).
    creature_ai::PlayerHealth& AddPlayer(engine::Vector3 position, float health = 100.0f);
    // A creature at `position`; `setup` sets its fields before it wakes.
    creature_ai::CreatureAI& AddCreature(
        engine::Vector3 position, const std::function<void(creature_ai::CreatureAI&)>& setup = {});

    // Runs frames of 1/60 s for `seconds`.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }
    double Now() { return World().GetTime().GameTime(); }
    // Every collision object in the physics world's Bullet world.
    int BulletObjectCount();
};

// Distance along the ground, height left out.
inline float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
    a.y = b.y = 0.0f;
    return glm::distance(a, b);
}

}  // namespace test
