// The crowd on its own: agents walk to their targets, keep apart, stop when told, and the pool
// of agent slots behaves.

#include <gtest/gtest.h>

#include "packages/creature_ai/crowd.h"
#include "packages/creature_ai/nav_geometry.h"
#include "packages/creature_ai/nav_mesh.h"

namespace test {
namespace {

using creature_ai::Crowd;
using engine::Vector3;

constexpr float kDt = 1.0f / 60.0f;

float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0.0f;
    return glm::distance(a, b);
}

class CrowdTest : public ::testing::Test {
protected:
    // The ground is 30 x 30 m with its top at y = 0, so x and z run from -15 to 15. The crowd is
    // given room for 4 agents, the number the slot test fills up.
    void SetUp() override {
        creature_ai::NavGeometry geometry;
        geometry.AddBox(Vector3(0.0f, -0.5f, 0.0f), Vector3(15.0f, 0.5f, 15.0f));
        ASSERT_TRUE(mesh.Build(geometry, {}));
        ASSERT_TRUE(crowd.Init(mesh, 4));
    }
    // Time is summed in floats, so the number of updates can differ by one from seconds x 60; the
    // tests' tolerances must allow for that.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt)
            crowd.Update(kDt);
    }

    // Declared before the crowd, so it is destroyed after it.
    creature_ai::NavMesh mesh;
    Crowd crowd;
};

TEST_F(CrowdTest, AgentWalksToItsTargetAtItsSpeedAndStaysThere) {
    const int agent = crowd.Add(Vector3(-10.0f, 0.0f, 0.0f), {.maxSpeed = 4.0f});
    ASSERT_GE(agent, 0);
    ASSERT_TRUE(crowd.SetTarget(agent, Vector3(10.0f, 0.0f, 0.0f)));
    Run(2.0f);
    // About 2 s at 4 m/s, less the quarter second of speeding up.
    EXPECT_NEAR(crowd.Position(agent).x, -10.0f + 7.5f, 1.0f);
    EXPECT_LE(glm::length(crowd.Velocity(agent)), 4.0f + 0.01f);
    // The 20 m walk takes about 5 s at 4 m/s; 8 s in all leaves time to show that the agent stays
    // at the target.
    Run(6.0f);
    EXPECT_LT(FlatDistance(crowd.Position(agent), Vector3(10.0f, 0.0f, 0.0f)), 0.3f);
}

TEST_F(CrowdTest, StoppedAgentComesToRest) {
    const int agent = crowd.Add(Vector3(-10.0f, 0.0f, 0.0f), {});
    crowd.SetTarget(agent, Vector3(10.0f, 0.0f, 0.0f));
    Run(1.0f);
    crowd.Stop(agent);
    // A second to brake before the resting place is noted; the next second must then add no drift.
    Run(1.0f);
    const Vector3 rest = crowd.Position(agent);
    Run(1.0f);
    EXPECT_LT(FlatDistance(crowd.Position(agent), rest), 0.01f);
    EXPECT_LT(rest.x, 0.0f) << "it stopped well short of the target";
}

// Two agents sent from nearly the same spot to the same goal end up side by side, not on top
// of each other.
TEST_F(CrowdTest, AgentsKeepApart) {
    const int a = crowd.Add(Vector3(-8.0f, 0.0f, 0.0f), {.radius = 0.4f});
    const int b = crowd.Add(Vector3(-8.0f, 0.0f, 0.05f), {.radius = 0.4f});
    crowd.SetTarget(a, Vector3(8.0f, 0.0f, 0.0f));
    crowd.SetTarget(b, Vector3(8.0f, 0.0f, 0.0f));
    float closest = 100.0f;
    for (int frame = 0; frame < 600; ++frame) {
        crowd.Update(kDt);
        // The two start 0.05 m apart, well inside their summed radii of 0.8 m, so the first half
        // second, in which they separate, is not measured.
        if (frame > 30)
            closest = std::min(closest, FlatDistance(crowd.Position(a), crowd.Position(b)));
    }
    // Less than the full 0.8 m, so a slight overlap under pressure passes.
    EXPECT_GT(closest, 0.6f);
    // Both cannot stand on the goal at x = 8, so arriving within 2 m along x is enough.
    EXPECT_GT(crowd.Position(a).x, 6.0f);
    EXPECT_GT(crowd.Position(b).x, 6.0f);
}

TEST_F(CrowdTest, SlotsFillUpAndAreReused) {
    int agents[4];
    for (int& agent : agents) {
        agent = crowd.Add(Vector3(0.0f), {});
        ASSERT_GE(agent, 0);
    }
    EXPECT_EQ(crowd.ActiveCount(), 4);
    EXPECT_EQ(crowd.Add(Vector3(0.0f), {}), -1) << "the crowd holds 4";
    crowd.Remove(agents[1]);
    crowd.Remove(agents[1]);  // twice is harmless
    EXPECT_EQ(crowd.ActiveCount(), 3);
    EXPECT_FALSE(crowd.IsActive(agents[1]));
    // Only the removed agent's slot is free, so its index must come back.
    EXPECT_EQ(crowd.Add(Vector3(1.0f, 0.0f, 1.0f), {}), agents[1]);
}

TEST_F(CrowdTest, PointsFarFromTheMeshAreRefused) {
    // 45 m beyond the ground's edge at x = 15.
    EXPECT_EQ(crowd.Add(Vector3(60.0f, 0.0f, 0.0f), {}), -1);
    const int agent = crowd.Add(Vector3(0.0f), {});
    EXPECT_FALSE(crowd.SetTarget(agent, Vector3(60.0f, 0.0f, 0.0f)));
    // -1 is what a refused Add returns, so passing it on must fail too.
    EXPECT_FALSE(crowd.SetTarget(-1, Vector3(0.0f)));
}

}  // namespace
}  // namespace test
