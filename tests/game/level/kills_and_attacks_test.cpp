// The game's hook in the creatures' dead-state handling (coins, the kill tally, removal of
// ragdolls) and the player's attack volume.

#include <cmath>

#include <gtest/gtest.h>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "common/engine_fixture.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/pref_store.h"
#include "game/level/bull_attack_hit.h"
#include "game/level/kill_tally.h"
#include "game/support/level_scene.h"
#include "packages/creature_ai/creature_ai.h"
#include "packages/creature_ai/ragdoll.h"
#include "packages/vehicle/vehicle_controller.h"

namespace game_test {
namespace {

using creature_ai::CreatureAI;
using creature_ai::DeathType;
using game::KillTally;

// ----- The dead-state hook ---------------------------------------------------------------------

class DeadStateHookTest : public LevelTest {
protected:
    // A creature made in code in the running level, far from the player.
    CreatureAI& MakeCreature(const std::string& name, DeathType death) {
        engine::SceneObject& object = World().CreateObject(name, World().ActiveSceneId());
        object.transform.SetPosition({500.0f, 0.0f, 500.0f});
        auto& creature = object.AddComponent<CreatureAI>();
        creature.speed = 0.0f;
        creature.deathType = death;
        return creature;
    }
    // The damage of 1000 is ten times the health of 100 that the creature in the attack tests
    // starts with, so a single call kills. The checks that follow a Kill without a frame in
    // between rely on the hook doing its work inside this call.
    static void Kill(CreatureAI& creature) {
        creature.Damage(1000, creature_ai::TargetType::Player, nullptr, 200);
    }
    // The default of -1 keeps a missing key apart from a stored 0.
    int Coins() { return engine->Prefs().GetInt("coins", -1); }
};

TEST_F(DeadStateHookTest, EveryDeathPaysButOnlyARagdollDeathCountsAndIsRemoved) {
    struct Case {
        DeathType death;
        int counted;
        bool removed;
    };
    for (const Case c : {Case{DeathType::Ragdoll, 1, true}, Case{DeathType::Animation, 0, false}}) {
        SCOPED_TRACE(static_cast<int>(c.death));
        // The store and the log outlast a level start. If they were not emptied, the Animation
        // case would begin with the 20 coins of the Ragdoll case, end at 40, and still find that
        // case's line in the log.
        engine->Prefs().DeleteAll();
        engine::Log::ClearMemory();
        StartLevel();
        CreatureAI& creature = MakeCreature("Walker", c.death);
        // The Ref turns false once the object is destroyed, whereas the plain reference to the
        // creature would dangle. After the waits below, only the Ref may be used.
        const engine::Ref<engine::SceneObject> body(&creature.GetObject());
        Frames(1);
        Kill(creature);
        EXPECT_EQ(Coins(), 20);  // no "coins" key yet: counted from 0
        EXPECT_EQ(KillTally::death_counter, c.counted);
        EXPECT_EQ(engine::Log::Contains("TOTAL ZOMBIES DEATH: 1 his name :Walker"), c.removed);
        // The two waits bracket a removal about five seconds after death: a ragdoll is still there
        // at 4.9 s and gone by 5.1 s, while a body that died by animation stays past both.
        RunSeconds(4.9);
        EXPECT_TRUE(body);
        RunSeconds(0.2);
        EXPECT_EQ(static_cast<bool>(body), !c.removed);
    }
}

TEST_F(DeadStateHookTest, TwoDeathsInOneFrameCountTwiceAndPayForty) {
    StartLevel();
    engine->Prefs().SetInt("coins", 100);
    CreatureAI& a = MakeCreature("First", DeathType::Ragdoll);
    CreatureAI& b = MakeCreature("Second", DeathType::Ragdoll);
    Frames(1);
    // No frame runs between the two kills, so a payment or count made once per frame would show up
    // here: 100 + 20 + 20 gives 140, and the tally must read 2.
    Kill(a);
    Kill(b);
    EXPECT_EQ(KillTally::death_counter, 2);
    EXPECT_EQ(Coins(), 140);
    EXPECT_TRUE(engine::Log::Contains("TOTAL ZOMBIES DEATH: 2 his name :Second"));
}

TEST_F(DeadStateHookTest, EveryDeathIsHeardAsABlowAGroanAndTheCoinsItPays) {
    auto* recorder = dynamic_cast<engine::NullAudio*>(&engine->AudioOut());
    // The counts below need the recording audio output. With another output the cast gives null,
    // and the assertion ends the test before the pointer is used.
    ASSERT_NE(recorder, nullptr);
    StartLevel();
    CreatureAI& a = MakeCreature("First", DeathType::Ragdoll);
    CreatureAI& b = MakeCreature("Second", DeathType::Animation);
    Frames(1);
    // Groans are compared with a baseline taken just before the kills, so earlier ones do not
    // matter. Blows and coins are compared with plain totals, so nothing may play them earlier in
    // the test.
    const std::size_t groans = recorder->PlayCount("groan");
    Kill(a);
    Kill(b);
    EXPECT_EQ(recorder->PlayCount("hit"), 2u);
    EXPECT_EQ(recorder->PlayCount("coin"), 2u);
    EXPECT_EQ(recorder->PlayCount("groan"), groans + 2);
}

TEST_F(DeadStateHookTest, KillsAtTheTopOfTheCoinsKeepTheMostTheStoreHolds) {
    StartLevel();
    // This is 7 below the largest int, so adding 20 would overflow. The first kill must stop at
    // 2147483647, and the second must leave a full store as it is.
    engine->Prefs().SetInt("coins", 2147483640);
    CreatureAI& a = MakeCreature("First", DeathType::Ragdoll);
    CreatureAI& b = MakeCreature("Second", DeathType::Ragdoll);
    Frames(1);
    Kill(a);
    EXPECT_EQ(Coins(), 2147483647);
    Kill(b);
    EXPECT_EQ(Coins(), 2147483647);
    // The label is refreshed by the level's frame step, not by the kill, so one frame has to pass
    // before it is read.
    Frames(1);
    EXPECT_EQ(TextOf("UiInGame/Coins"), "2147483647");
}

TEST_F(DeadStateHookTest, ALevelOfAnimationDeathsIsNeverCleared) {
    StartLevel();
    std::vector<CreatureAI*> creatures;
    for (int i = 0; i < 12; ++i)
        creatures.push_back(&MakeCreature("Faller" + std::to_string(i), DeathType::Animation));
    Frames(1);
    for (CreatureAI* c : creatures)
        Kill(*c);
    // Twelve is the target of a fresh store, and twelve deaths pay 12 * 20 = 240 coins, yet the
    // tally stays at 0. Three seconds is longer than the two-second wait before the cleared
    // dialog, so a late clear would be seen too.
    RunSeconds(3.0);
    EXPECT_EQ(Coins(), 240);
    EXPECT_EQ(KillTally::death_counter, 0);
    EXPECT_FALSE(game::InGamelevleGreen::isGameStopped);
}

// ----- The attack volume -----------------------------------------------------------------------

// A vehicle whose speed the test sets.
class SpeedSetVehicle : public vehicle::VehicleController {
public:
    // Writes the inherited speed directly. The tests call the hit straight afterwards, with no
    // frame in between in which the controller could work out a speed of its own.
    void SetSpeed(float kmh) { currentSpeed_ = kmh; }
};

class BullAttackHitTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The character: root "Bull" at x = -10 with the controller, "Body" at x = 10, and the
        // attack volume "Horns" on the body. The creature stands at x = 5, between the root and
        // the volume: a blow from the root flings it towards +x, one from the body towards -x.
        engine::SceneObject& bull = World().CreateObject("Bull", 0);
        bull.transform.SetPosition({-10.0f, 0.0f, 0.0f});
        vehicle = &bull.AddComponent<SpeedSetVehicle>();
        engine::SceneObject& body = World().CreateObject("Body", 0, &bull.transform);
        // The offset is local to the root: -10 + 20 puts the body at x = 10 in the world.
        body.transform.SetLocalPosition({20.0f, 0.0f, 0.0f});
        engine::SceneObject& horns = World().CreateObject("Horns", 0, &body.transform);
        hornsBox = &horns.AddComponent<engine::BoxCollider>();
        hit = &horns.AddComponent<game::BullAttackHit>();
        hit->controller = vehicle;

        engine::SceneObject& zombie = World().CreateObject("Zombie", 0);
        zombie.transform.SetPosition({5.0f, 0.0f, 0.0f});
        creature = &zombie.AddComponent<CreatureAI>();
        creature->speed = 0.0f;
        creatureBox = &zombie.AddComponent<engine::BoxCollider>();
        // The arm has a collider but no CreatureAI of its own; that one sits on its parent.
        engine::SceneObject& arm = World().CreateObject("Arm", 0, &zombie.transform);
        armBox = &arm.AddComponent<engine::BoxCollider>();
        engine::SceneObject& crate = World().CreateObject("Crate", 0);
        crateBox = &crate.AddComponent<engine::BoxCollider>();
        Frames(1);
    }

    SpeedSetVehicle* vehicle = nullptr;
    engine::BoxCollider* hornsBox = nullptr;
    game::BullAttackHit* hit = nullptr;
    CreatureAI* creature = nullptr;
    engine::BoxCollider* creatureBox = nullptr;
    engine::BoxCollider* armBox = nullptr;
    engine::BoxCollider* crateBox = nullptr;
};

TEST_F(BullAttackHitTest, TheAttackVolumeBecomesATrigger) {
    EXPECT_TRUE(hornsBox->IsTrigger());
}

TEST_F(BullAttackHitTest, OnlyAContactFasterThanHalfAUnitHurtsTheCreature) {
    struct Case {
        float speed;
        int health;
    };
    // The creature is not renewed between cases, so its health runs 100, 100, 80, 60. For that
    // reason the loss is compared, not the health itself: the last case drops from 80 to 60, and
    // 100 - 80 = 20. Exactly 0.5 does not hurt, so the limit is strict.
    for (const Case c : {Case{0.0f, 100}, Case{0.5f, 100}, Case{0.5001f, 80}, Case{60.0f, 80}}) {
        SCOPED_TRACE(c.speed);
        const int before = creature->CurrentHealth();
        vehicle->SetSpeed(c.speed);
        hit->OnTriggerEnter(*creatureBox);
        EXPECT_EQ(before - creature->CurrentHealth(), 100 - c.health);
    }
}

TEST_F(BullAttackHitTest, OnlyTheEnteringCollidersOwnObjectIsSearchedForACreature) {
    // At 30 the speed is far above the limit of 0.5, so an unhurt creature can only be due to the
    // search for it.
    vehicle->SetSpeed(30.0f);
    hit->OnTriggerEnter(*armBox);    // the creature is on the arm's parent
    hit->OnTriggerEnter(*crateBox);  // no creature at all
    EXPECT_EQ(creature->CurrentHealth(), 100);
    EXPECT_FALSE(creature->IsDead());
}

TEST_F(BullAttackHitTest, EachEntryIsOneHitOfTwentyAndTheLastFlingsTheBodyAwayFromTheRoot) {
    vehicle->SetSpeed(30.0f);
    // Five hits of 20 use up the health of 100 exactly, so the fifth is the one that kills and
    // flings.
    for (int i = 0; i < 5; ++i)
        hit->OnTriggerEnter(*creatureBox);
    EXPECT_EQ(creature->CurrentHealth(), 0);
    ASSERT_TRUE(creature->IsDead());

    const auto* ragdoll = creature->GetComponent<creature_ai::Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_TRUE(ragdoll->IsBuilt());
    // A force of 200 away from the root (along +x, lifted by kFlingLift), shared by the solid
    // body that the car meets.
    using creature_ai::Ragdoll;
    // Force times impulse per unit, divided by the mass, gives the speed along the fling. Its
    // direction is (1, lift) before scaling to length one, so the x part is the speed divided by
    // sqrt(1 + lift * lift). With a lift of 0.5, for example, that is about 0.89 of the speed.
    const float speed = 200.0f * Ragdoll::kImpulsePerForceUnit / Ragdoll::kTotalMass;
    const float along = speed / std::sqrt(1.0f + Ragdoll::kFlingLift * Ragdoll::kFlingLift);
    // Read before another frame runs, so the simulation has not yet changed the velocity. The sign
    // tells the origin: from the root the creature lies at 5 - (-10) = +15, from the body at 5 -
    // 10 = -5, which would make x negative.
    const btVector3 v = ragdoll->SolidBody(0).getLinearVelocity();
    EXPECT_NEAR(v.x(), along, 0.05f * along);
    EXPECT_NEAR(v.z(), 0.0f, 0.05f * along);
}

}  // namespace
}  // namespace game_test
