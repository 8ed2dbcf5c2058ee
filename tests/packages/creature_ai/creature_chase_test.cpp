// Chase and attack: creatures find their way round walls to the player, keep apart in the
// horde, strike at their interval in game time, stand without a player, and walk straight
// where the scene has no navmesh.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "packages/creature_ai/creature_scene.h"

namespace test {
namespace {

using creature_ai::CreatureAI;
using creature_ai::PlayerHealth;
using engine::Vector3;

class CreatureChaseTest : public CreatureTest {};

// A 10 m wall stands between the creature and the player: the creature walks round its end,
// never through it, and its walk is clearly longer than the straight line.
TEST_F(CreatureChaseTest, GoesRoundAWallToReachThePlayer) {
    AddGround();
    AddBox("Wall", Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 2.0f, 10.0f));
    const Vector3 playerAt(8.0f, 0.0f, 0.0f);
    AddPlayer(playerAt);
    CreatureAI& creature = AddCreature(Vector3(-8.0f, 0.0f, 0.0f));
    Frames(1);

    const float straight =
        FlatDistance(creature.GetTransform().Position(), playerAt) - creature.attackRange;
    float walked = 0.0f;
    float facingChecked = 0.0f, facingRight = 0.0f;
    bool reached = false;
    Vector3 last = creature.GetTransform().Position();
    for (int frame = 0; frame < 15 * 60 && !reached; ++frame) {
        Frames(1);
        const Vector3 now = creature.GetTransform().Position();
        const float step = FlatDistance(now, last);
        walked += step;
        const bool inWall = std::abs(now.x) < 0.5f && std::abs(now.z) < 5.0f;
        ASSERT_FALSE(inWall) << "walked through the wall at " << now.x << " " << now.z;
        if (step > 0.03f) {  // walking at speed: it faces the way it goes
            Vector3 heading = now - last;
            heading.y = 0.0f;
            facingChecked += 1.0f;
            if (glm::dot(creature.GetTransform().Forward(), glm::normalize(heading)) > 0.9f) {
                facingRight += 1.0f;
            }
        }
        last = now;
        reached = FlatDistance(now, playerAt) <= creature.attackRange + 0.05f;
    }
    ASSERT_TRUE(reached) << "still " << FlatDistance(last, playerAt) << " m away after 15 s";
    EXPECT_GT(walked, straight * 1.2f) << "it went round, not across";
    EXPECT_GT(facingRight, 0.9f * facingChecked);
}

// Within range the creature strikes at once and then every interval of game time; while the
// time scale is 0 it neither strikes nor moves.
TEST_F(CreatureChaseTest, StrikesEveryIntervalAndNotWhilePaused) {
    struct Case {
        float interval;
        float damage;
    };
    for (const Case c : {Case{1.0f, 10.0f}, Case{0.25f, 3.0f}}) {
        AddGround();
        PlayerHealth& health = AddPlayer(Vector3(1.0f, 0.0f, 0.0f), 1000.0f);
        CreatureAI& creature = AddCreature(Vector3(0.0f), [&](CreatureAI& ai) {
            ai.attackInterval = c.interval;
            ai.attackDamage = c.damage;
        });
        std::vector<double> strikes;
        float seen = health.currentHealth;
        auto watch = [&](double seconds) {
            for (int i = 0; i < std::lround(seconds * 60.0); ++i) {
                Frames(1);
                if (health.currentHealth != seen) {
                    EXPECT_FLOAT_EQ(seen - health.currentHealth, c.damage);
                    strikes.push_back(Now());
                    seen = health.currentHealth;
                }
            }
        };
        watch(3.5 * c.interval);
        ASSERT_EQ(strikes.size(), 4u) << "interval " << c.interval;
        for (std::size_t i = 1; i < strikes.size(); ++i) {
            EXPECT_NEAR(strikes[i] - strikes[i - 1], c.interval, 1.0 / 60.0 + 1e-6);
        }

        const Vector3 standing = creature.GetTransform().Position();
        World().GetTime().SetTimeScale(0.0f);
        watch(5.0 * c.interval);
        EXPECT_EQ(strikes.size(), 4u) << "no strike while paused";
        EXPECT_EQ(creature.GetTransform().Position(), standing);
        World().GetTime().SetTimeScale(1.0f);
        watch(1.0 * c.interval);
        EXPECT_EQ(strikes.size(), 5u) << "strikes again once play goes on";

        World().Destroy(creature.GetObject());
        World().Destroy(health.GetTransform().Root().Object());
        Frames(1);
    }
}

// A striking creature faces the player; turned away by something else (a push, a script), it
// turns back at the next frame rather than keeping the rotation it last worked out.
TEST_F(CreatureChaseTest, FacesThePlayerItStrikesEvenOnceTurnedAway) {
    AddGround();
    AddPlayer(Vector3(1.0f, 0.0f, 0.0f), 1000.0f);
    CreatureAI& creature = AddCreature(Vector3(0.0f));
    Run(0.5);
    const auto facing = [&] {
        Vector3 forward = creature.GetTransform().Forward();
        forward.y = 0.0f;
        return glm::normalize(forward);
    };
    EXPECT_GT(facing().x, 0.99f) << "faces the player at +x";
    creature.GetTransform().SetEulerAngles(Vector3(0.0f, -90.0f, 0.0f));
    ASSERT_LT(facing().x, -0.99f);
    Frames(1);
    EXPECT_GT(facing().x, 0.99f);
}

// A creature that struck stands a moment once the player has moved out of its reach, then gives
// chase: it does not stick to a car that backs away.
TEST_F(CreatureChaseTest, AfterAStrikeItStandsAMomentBeforeGivingChase) {
    AddGround();
    PlayerHealth& health = AddPlayer(Vector3(1.0f, 0.0f, 0.0f), 1000.0f);
    CreatureAI& creature = AddCreature(Vector3(0.0f));
    Run(0.5);
    ASSERT_LT(health.currentHealth, 1000.0f);
    const Vector3 standing = creature.GetTransform().Position();
    health.GetTransform().Root().SetPosition(Vector3(8.0f, 0.0f, 0.0f));
    Run(0.3);
    EXPECT_LT(FlatDistance(creature.GetTransform().Position(), standing), 0.05f);
    Run(1.0);
    EXPECT_GT(creature.GetTransform().Position().x, standing.x + 1.0f);
}

// Two creatures set off from almost the same spot towards the player: the horde keeps them
// apart all the way, and both arrive.
TEST_F(CreatureChaseTest, CreaturesKeepApartInTheHorde) {
    AddGround();
    const Vector3 playerAt(6.0f, 0.0f, 0.0f);
    AddPlayer(playerAt);
    CreatureAI& a = AddCreature(Vector3(-6.0f, 0.0f, 0.0f));
    CreatureAI& b = AddCreature(Vector3(-6.0f, 0.0f, 0.05f));
    Run(0.5);
    float closest = 100.0f;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Frames(1);
        closest = std::min(closest,
                           FlatDistance(a.GetTransform().Position(), b.GetTransform().Position()));
    }
    EXPECT_GT(closest, 0.6f) << "two agents of radius 0.4";
    EXPECT_LT(FlatDistance(a.GetTransform().Position(), playerAt), a.attackRange + 0.6f);
    EXPECT_LT(FlatDistance(b.GetTransform().Position(), playerAt), b.attackRange + 0.6f);
}

// 200 creatures on a ring 18 to 24 m out, two walls 12 m out between some of them and the player:
// all of them gather in a ring round the player, none ever stands in a wall, none on top of
// another.
TEST_F(CreatureChaseTest, TwoHundredCreaturesGatherRoundThePlayerWithoutPassingThroughWalls) {
    AddGround(60.0f);
    struct Wall {
        Vector3 center, size;
    };
    const Wall walls[] = {{{12.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 16.0f}},
                          {{0.0f, 1.0f, -12.0f}, {16.0f, 2.0f, 1.0f}}};
    for (const Wall& w : walls)
        AddBox("Wall", w.center, w.size);
    const Vector3 playerAt(0.0f);
    AddPlayer(playerAt, 1e9f);
    std::vector<CreatureAI*> creatures;
    for (int i = 0; i < 200; ++i) {
        const float angle = static_cast<float>(i) * 2.39996f;
        const float radius = 18.0f + static_cast<float>(i % 7);
        creatures.push_back(
            &AddCreature(Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle))));
    }
    auto inAWall = [&](Vector3 p) {
        for (const Wall& w : walls) {
            if (std::abs(p.x - w.center.x) < 0.5f * w.size.x &&
                std::abs(p.z - w.center.z) < 0.5f * w.size.z) {
                return true;
            }
        }
        return false;
    };
    for (int frame = 0; frame < 20 * 60; ++frame) {
        Frames(1);
        for (const CreatureAI* c : creatures) {
            const Vector3 at = c->GetTransform().Position();
            ASSERT_FALSE(inAWall(at))
                << "frame " << frame << ": in a wall at " << at.x << " " << at.z;
        }
    }
    // 200 bodies of radius 0.4 fill a disc of about 6 m round the player's 1.8 m of reach.
    float farthest = 0.0f, closestPair = 100.0f;
    for (std::size_t i = 0; i < creatures.size(); ++i) {
        const Vector3 at = creatures[i]->GetTransform().Position();
        ASSERT_GE(creatures[i]->Agent(), 0);
        farthest = std::max(farthest, FlatDistance(at, playerAt));
        for (std::size_t j = i + 1; j < creatures.size(); ++j)
            closestPair =
                std::min(closestPair, FlatDistance(at, creatures[j]->GetTransform().Position()));
    }
    EXPECT_LT(farthest, 9.0f);
    EXPECT_GT(closestPair, 0.5f);
}

TEST_F(CreatureChaseTest, StandsWithoutAPlayerAndSetsOffWhenOneComes) {
    AddGround();
    CreatureAI& creature = AddCreature(Vector3(2.0f, 0.0f, 3.0f));
    Frames(1);
    const Vector3 start = creature.GetTransform().Position();
    Run(2.0);
    EXPECT_LT(glm::distance(creature.GetTransform().Position(), start), 0.01f);
    AddPlayer(Vector3(-8.0f, 0.0f, 3.0f));
    Run(1.5);
    EXPECT_LT(creature.GetTransform().Position().x, start.x - 1.5f);
}

// Placed above the ground or beside its edge, a creature is put on the nearest floor.
TEST_F(CreatureChaseTest, SnapsOntoTheNavmesh) {
    struct Case {
        Vector3 placed, expected;
    };
    const Case cases[] = {
        {{3.0f, 4.0f, 2.0f}, {3.0f, 0.0f, 2.0f}},
        {{17.0f, 0.0f, -2.0f}, {14.6f, 0.0f, -2.0f}},  // the 30 m ground ends at 15
    };
    AddGround();
    for (const Case& c : cases) {
        CreatureAI& creature = AddCreature(c.placed);
        Frames(1);
        ASSERT_GE(creature.Agent(), 0);
        const Vector3 at = creature.GetTransform().Position();
        EXPECT_NEAR(at.x, c.expected.x, 0.25f) << c.placed.x;
        EXPECT_NEAR(at.y, c.expected.y, 0.15f) << c.placed.x;
        EXPECT_NEAR(at.z, c.expected.z, 0.25f) << c.placed.x;
    }
}

// No ground, no navmesh: the creature walks straight at the player at its speed, on its own
// height, facing it, up to its attack range, and strikes from there.
TEST_F(CreatureChaseTest, WalksStraightWhereThereIsNoNavmesh) {
    PlayerHealth& health = AddPlayer(Vector3(12.0f, 0.0f, 0.0f));
    CreatureAI& creature = AddCreature(Vector3(0.0f, 2.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(creature.Agent(), -1);
    Run(1.0);
    const Vector3 after = creature.GetTransform().Position();
    EXPECT_NEAR(after.x, creature.speed * 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(after.y, 2.0f);
    EXPECT_NEAR(after.z, 0.0f, 1e-4f);
    EXPECT_GT(creature.GetTransform().Forward().x, 0.999f);
    Run(4.0);
    EXPECT_NEAR(FlatDistance(creature.GetTransform().Position(), Vector3(12.0f, 0.0f, 0.0f)),
                creature.attackRange, 0.05f);
    EXPECT_LT(health.currentHealth, health.maxHealth);
}

}  // namespace
}  // namespace test
