// The damage operation and the dead-state handling: health, death at 0 and below, the game's
// hook first and once, the death event, and a dead creature's deafness to more damage.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "packages/creature_ai/creature_scene.h"
#include "packages/creature_ai/ragdoll.h"

namespace test {
namespace {

using creature_ai::CreatureAI;
using creature_ai::DeathType;
using creature_ai::TargetType;
using ::testing::ElementsAre;

// Adds nothing to the shared fixture; the separate name only groups these tests in a suite of
// their own.
class CreatureDamageTest : public CreatureTest {};

// Each case takes a fresh creature, strikes it with all its blows without stepping a frame, then
// reads the result, so Damage has to take effect within the call.
TEST_F(CreatureDamageTest, HealthFallsByEachBlowAndDeathComesAtZeroOrBelow) {
    struct Case {
        int maxHealth;
        std::vector<int> blows;
        int health;
        bool dead;
    };
    // In the case of three blows of 60, health goes 100, 40, -20: the second blow kills, and the
    // third must leave -20 rather than -80. Health is not clamped at 0, so an overkill of 250
    // reads -150.
    const Case cases[] = {
        {100, {30}, 70, false},         {100, {99}, 1, false},
        {100, {30, 70}, 0, true},                                  // exactly 0
        {100, {100}, 0, true},          {100, {250}, -150, true},  // below 0
        {100, {60, 60, 60}, -20, true},  // the blow after death changes nothing
        {100, {0, -40}, 100, false},     // no blow, and no healing either
        {40, {20, 20}, 0, true},         // health starts at maxHealth
    };
    AddGround();
    for (const Case& c : cases) {
        CreatureAI& creature = AddCreature(engine::Vector3(0.0f), [&](CreatureAI& ai) {
            // Set in the setup callback, which runs before the object is activated, so that the
            // creature starts with this health.
            ai.maxHealth = c.maxHealth;
            ai.deathType = DeathType::Animation;
        });
        EXPECT_EQ(creature.CurrentHealth(), c.maxHealth);
        for (int blow : c.blows)
            creature.Damage(blow, TargetType::Player, nullptr, 0);
        const std::string label = ::testing::PrintToString(c.blows);
        EXPECT_EQ(creature.CurrentHealth(), c.health) << label;
        EXPECT_EQ(creature.IsDead(), c.dead) << label;
    }
}

// Whatever the blows (one, or two landing in the same frame), the hook runs once, before the
// package's own steps: the creature is not yet marked dead, its death event has not fired, it
// still walks in the horde and has no ragdoll.
TEST_F(CreatureDamageTest, HookRunsOnceAndFirstWithTheCreatureAndItsObject) {
    // With the default health of 100, these die at the only blow, at the first of two (-50), and
    // at the second of three (50, then -30). The blows left over land on a creature already dead.
    const std::vector<std::vector<int>> sequences = {{100}, {150, 150}, {50, 80, 10}};
    AddGround();
    AddPlayer(engine::Vector3(10.0f, 0.0f, 0.0f));
    for (const auto& blows : sequences) {
        const std::string label = ::testing::PrintToString(blows);
        // The ragdoll death is chosen so that the hook's check for a missing Ragdoll means
        // something: an animation death never adds one.
        CreatureAI& creature = AddCreature(
            engine::Vector3(0.0f), [](CreatureAI& ai) { ai.deathType = DeathType::Ragdoll; });
        // Without this frame the creature would have no agent, and the later check for -1 could
        // not show that death took it out of the horde.
        Frames(1);  // joins the horde
        ASSERT_GE(creature.Agent(), 0);
        std::vector<std::string> order;
        int hookCalls = 0;
        CreatureAI::SetDeadStateHook(World(), [&](CreatureAI& dying, engine::SceneObject& object) {
            ++hookCalls;
            order.push_back("hook");
            EXPECT_EQ(&dying, &creature) << label;
            EXPECT_EQ(&object, &creature.GetObject()) << label;
            EXPECT_FALSE(dying.IsDead()) << label;
            EXPECT_GE(dying.Agent(), 0) << label;
            EXPECT_EQ(object.GetComponent<creature_ai::Ragdoll>(), nullptr) << label;
        });
        creature.AddDeathListener([&](CreatureAI&) { order.push_back("death event"); });
        for (int blow : blows)
            creature.Damage(blow, TargetType::Player, nullptr, 200);
        Frames(2);
        // A blow in a later frame and from another kind of attacker must be ignored too, not just
        // those that share the fatal frame.
        creature.Damage(10, TargetType::AI, nullptr, 200);
        EXPECT_EQ(hookCalls, 1) << label;
        EXPECT_THAT(order, ElementsAre("hook", "death event")) << label;
        EXPECT_TRUE(creature.IsDead()) << label;
        EXPECT_EQ(creature.Agent(), -1) << label << ": navigation stopped";
    }
}

// The hook runs while IsDead is still false, so a check of IsDead alone would let the inner blow
// start a second death and call the hook again.
TEST_F(CreatureDamageTest, HookThatStrikesAgainDoesNotRunTwice) {
    AddGround();
    CreatureAI& creature = AddCreature(engine::Vector3(0.0f));
    int hookCalls = 0;
    CreatureAI::SetDeadStateHook(World(), [&](CreatureAI& dying, engine::SceneObject&) {
        ++hookCalls;
        dying.Damage(500, TargetType::Player, nullptr, 200);
    });
    creature.Damage(100, TargetType::Player, nullptr, 200);
    EXPECT_EQ(hookCalls, 1);
    // The first blow took 100 to 0; had the inner 500 counted, this would read -500.
    EXPECT_EQ(creature.CurrentHealth(), 0);
    EXPECT_TRUE(creature.IsDead());
}

TEST_F(CreatureDamageTest, WithoutAHookTheOwnStepsStillRun) {
    AddGround();
    CreatureAI& creature = AddCreature(engine::Vector3(0.0f),
                                       [](CreatureAI& ai) { ai.deathType = DeathType::Animation; });
    Frames(1);
    int events = 0;
    creature.AddDeathListener([&](CreatureAI&) { ++events; });
    // Neither a kind of attacker nor its transform is given: death must need neither. The event is
    // counted right after the call, with no frame between.
    creature.Damage(100, std::nullopt, nullptr, 0);
    EXPECT_TRUE(creature.IsDead());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(creature.Agent(), -1);
    EXPECT_TRUE(engine::Log::Contains("creature \"Zombie\" died (animation death)"));
}

TEST_F(CreatureDamageTest, IsRegisteredWithItsEditorFields) {
    const engine::TypeInfo* type = engine::Registry::Instance().Find("CreatureAI");
    // An assertion that ends the test, since the lines below dereference the pointer.
    ASSERT_NE(type, nullptr);
    for (const char* field :
         {"maxHealth", "speed", "attackRange", "attackDamage", "attackInterval", "deathType"}) {
        EXPECT_NE(type->FindField(field), nullptr) << field;
    }
    AddGround();
    CreatureAI& creature = AddCreature(engine::Vector3(0.0f));
    std::string error;
    // A creature built without setup dies by ragdoll, so reading Animation afterwards shows that
    // the text "0" was parsed and written into this very object.
    ASSERT_TRUE(type->FindField("deathType")->fromText(&creature, "0", error)) << error;
    EXPECT_EQ(creature.GetDeathType(), DeathType::Animation);
}

}  // namespace
}  // namespace test
