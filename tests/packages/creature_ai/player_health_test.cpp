// PlayerHealth: full at waking, lowered by damage, never below 0, deaf once dead.

#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "packages/creature_ai/player_health.h"

namespace test {
namespace {

using creature_ai::PlayerHealth;

class PlayerHealthTest : public EngineTest {
protected:
    PlayerHealth& MakePlayer(float maxHealth) {
        engine::SceneObject& object = World().CreateObject("Player", World().ActiveSceneId());
        object.SetActive(false);  // set the field before it wakes, as scene loading does
        auto& health = object.AddComponent<PlayerHealth>();
        health.maxHealth = maxHealth;
        object.SetActive(true);
        return health;
    }
};

TEST_F(PlayerHealthTest, WakesWithFullHealth) {
    PlayerHealth& health = MakePlayer(250.0f);
    EXPECT_EQ(health.currentHealth, 250.0f);
    EXPECT_FALSE(health.IsDead());
}

TEST_F(PlayerHealthTest, DamageLowersHealthButNeverBelowZero) {
    struct Case {
        std::vector<float> hits;
        float health;
        bool dead;
    };
    const Case cases[] = {
        {{30.0f}, 70.0f, false},        {{30.0f, 45.5f}, 24.5f, false},
        {{100.0f}, 0.0f, true},         {{150.0f}, 0.0f, true},
        {{60.0f, 60.0f}, 0.0f, true},   {{99.0f, 0.5f, 0.5f}, 0.0f, true},
        {{-20.0f}, 100.0f, false},       // no healing through damage
        {{100.0f, -50.0f}, 0.0f, true},  // nor back from the dead
    };
    for (const Case& c : cases) {
        PlayerHealth& health = MakePlayer(100.0f);
        for (float hit : c.hits)
            health.TakeDamage(hit);
        EXPECT_FLOAT_EQ(health.currentHealth, c.health) << ::testing::PrintToString(c.hits);
        EXPECT_EQ(health.IsDead(), c.dead) << ::testing::PrintToString(c.hits);
    }
}

TEST_F(PlayerHealthTest, EachBiteIsHeardAndALowHealthBeatsAWarningWhileTheGameRuns) {
    auto* recorder = dynamic_cast<engine::NullAudio*>(&engine->AudioOut());
    ASSERT_NE(recorder, nullptr);
    PlayerHealth& health = MakePlayer(100.0f);
    health.TakeDamage(40.0f);
    health.TakeDamage(0.0f);  // no hurt, no bite
    EXPECT_EQ(recorder->PlayCount("bite"), 1u);
    Frames(180);
    EXPECT_EQ(recorder->PlayCount("alarm"), 0u) << "60 of 100 is not low";

    health.TakeDamage(35.0f);  // 25 left: below 30 %
    Frames(150);               // a beat at once, then one a second
    EXPECT_EQ(recorder->PlayCount("alarm"), 3u);
    World().GetTime().SetTimeScale(0.0f);
    Frames(180);
    EXPECT_EQ(recorder->PlayCount("alarm"), 3u) << "silent while the game stands still";
    World().GetTime().SetTimeScale(1.0f);
    health.TakeDamage(50.0f);  // dead
    Frames(180);
    EXPECT_EQ(recorder->PlayCount("alarm"), 3u) << "and once the player is dead";
    EXPECT_EQ(recorder->PlayCount("bite"), 3u);
    health.TakeDamage(10.0f);
    EXPECT_EQ(recorder->PlayCount("bite"), 3u) << "the dead feel no bite";
}

// A car shoved or driven over the map's edge falls for ever: out there no creature reaches it and
// the level would never end, so a player that has fallen off the world is dead.
TEST_F(PlayerHealthTest, APlayerThatFallsOffTheWorldIsDead) {
    struct Case {
        const char* name;
        float x;  // where the car is let go, over a 20 m ground about x = 0
        bool dead;
    };
    const Case cases[] = {{"on the ground", 0.0f, false}, {"past its edge", 14.0f, true}};
    engine::SceneObject& ground = World().CreateObject("Ground", World().ActiveSceneId());
    ground.transform.SetPosition(engine::Vector3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<engine::BoxCollider>().size = {20.0f, 1.0f, 20.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearMemory();
        engine::SceneObject& car = World().CreateObject("Car", World().ActiveSceneId());
        car.SetActive(false);
        car.transform.SetPosition(engine::Vector3(c.x, 0.6f, 0.0f));
        car.AddComponent<engine::BoxCollider>().size = {2.0f, 1.0f, 4.2f};
        car.AddComponent<engine::Rigidbody>().mass = 900.0f;
        engine::SceneObject& body =
            World().CreateObject("Body", World().ActiveSceneId(), &car.transform);
        auto& health = body.AddComponent<PlayerHealth>();
        car.SetActive(true);
        Frames(6 * 60);  // a fall of 50 m takes some 3 s
        EXPECT_EQ(health.IsDead(), c.dead) << "at a height of " << car.transform.Position().y;
        EXPECT_EQ(engine::Log::Contains("\"Car/Body\" fell off the world"), c.dead);
        World().Destroy(car);
        Frames(1);
    }
}

TEST_F(PlayerHealthTest, IsRegisteredWithItsFields) {
    const engine::TypeInfo* type = engine::Registry::Instance().Find("PlayerHealth");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindField("maxHealth"), nullptr);
    ASSERT_NE(type->FindField("currentHealth"), nullptr);
    PlayerHealth& health = MakePlayer(100.0f);
    std::string error;
    ASSERT_TRUE(type->FindField("currentHealth")->fromText(&health, "12.5", error)) << error;
    EXPECT_EQ(health.currentHealth, 12.5f);
}

}  // namespace
}  // namespace test
