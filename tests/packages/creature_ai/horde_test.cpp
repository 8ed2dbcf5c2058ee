// The horde on its own: its walkable grid and distance field on a small yard, agents that walk
// down the field round walls to the goal, stop when told, keep apart, slide along walls when
// shoved, and slots that are given again with no cap on how many join.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "packages/creature_ai/distance_field.h"
#include "packages/creature_ai/horde.h"
#include "packages/creature_ai/nav_geometry.h"
#include "packages/creature_ai/nav_mesh.h"
#include "packages/creature_ai/walkable_grid.h"

namespace test {
namespace {

using creature_ai::DistanceField;
using creature_ai::Horde;
using engine::Vector3;

constexpr float kDt = 1.0f / 60.0f;

float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0.0f;
    return glm::distance(a, b);
}

// A 30 x 30 m ground; with `wall`, a wall 1 m thick across x = 0 from z = -6 to z = 6, and a
// 4 m crate whose top (2 m up) nobody can climb to.
class HordeTest : public ::testing::Test {
protected:
    void Build(bool wall) {
        creature_ai::NavGeometry geometry;
        geometry.AddBox(Vector3(0.0f, -0.5f, 0.0f), Vector3(15.0f, 0.5f, 15.0f));
        if (wall) {
            geometry.AddBox(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.5f, 1.0f, 6.0f));
            geometry.AddBox(Vector3(8.0f, 1.0f, 8.0f), Vector3(2.0f, 1.0f, 2.0f));
        }
        BuildFrom(geometry);
    }
    // The mesh, grid and horde of `geometry`.
    void BuildFrom(const creature_ai::NavGeometry& geometry) {
        ASSERT_TRUE(mesh.Build(geometry, {}));
        Vector3 low, high;
        geometry.Bounds(low, high);
        ASSERT_TRUE(grid.Build(mesh, low, high));
        ASSERT_TRUE(horde.Init(mesh, grid, 0.4f));
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt)
            horde.Update(kDt);
    }
    static bool InWall(Vector3 p) { return std::abs(p.x) < 0.5f && std::abs(p.z) < 6.0f; }

    creature_ai::NavMesh mesh;
    creature_ai::WalkableGrid grid;
    Horde horde;
};

TEST_F(HordeTest, TheGridOpensWhatTheMeshCoversAndTheFieldMeasuresWalksRoundWalls) {
    Build(true);
    // The mesh keeps 0.4 m from the wall's faces (at x = ±0.5) and from the ground's edge.
    struct Case {
        Vector3 at;
        bool walkable;
    };
    for (const Case c : {Case{{2.0f, 0.0f, 2.0f}, true}, Case{{0.0f, 0.0f, 0.0f}, false},
                         Case{{0.7f, 0.0f, 0.0f}, false}, Case{{1.3f, 0.0f, 0.0f}, true},
                         Case{{14.9f, 0.0f, 0.0f}, false}}) {
        const int cell = grid.CellAt(c.at);
        ASSERT_GE(cell, 0);
        EXPECT_EQ(grid.IsWalkable(cell), c.walkable) << c.at.x << " " << c.at.z;
    }
    EXPECT_NEAR(grid.Height(grid.CellAt(Vector3(2.0f, 0.0f, 2.0f))), 0.0f, 0.15f);
    EXPECT_EQ(grid.CellAt(Vector3(40.0f, 0.0f, 0.0f)), -1);
    EXPECT_EQ(grid.CellAt(Vector3(std::nanf(""), 0.0f, 0.0f)), -1);

    // Worked out in slices or at once, the field is the same.
    const int goal = grid.CellAt(Vector3(5.0f, 0.0f, 0.0f));
    DistanceField sliced, whole;
    sliced.Reset(grid);
    whole.Reset(grid);
    sliced.Begin(goal);
    whole.Begin(goal);
    int slices = 0;
    while (!sliced.Advance(100))
        ++slices;
    EXPECT_GT(slices, 10);
    EXPECT_TRUE(whole.Advance(1 << 30));
    for (int cell = 0; cell < grid.CellCount(); ++cell)
        ASSERT_EQ(sliced.Distance(cell), whole.Distance(cell)) << cell;

    // Beside the goal: the straight line. Behind the wall: round its end, which the shortest
    // walk passes at (±0.9, ±6.4).
    const Vector3 near(8.0f, 0.0f, 0.0f), behind(-5.0f, 0.0f, 0.0f);
    EXPECT_NEAR(whole.Distance(grid.CellAt(near)), 3.0f, 0.3f);
    const float round = glm::distance(Vector3(-5, 0, 0), Vector3(-0.9f, 0, 6.4f)) + 1.8f +
                        glm::distance(Vector3(0.9f, 0, 6.4f), Vector3(5, 0, 0));
    const float measured = whole.Distance(grid.CellAt(behind));
    EXPECT_GT(measured, round - 0.6f);
    EXPECT_LT(measured, round * 1.08f + 0.5f);
    EXPECT_EQ(whole.Distance(grid.CellAt(Vector3(8.0f, 2.0f, 8.0f))), DistanceField::kUnreached)
        << "the crate cannot be walked onto";
    EXPECT_EQ(whole.Distance(grid.CellAt(Vector3(0.0f, 0.0f, 0.0f))), DistanceField::kUnreached);
}

// The field is the shortest walk by the grid's steps, whatever the order its queues settle the
// cells in: checked against a plain Dijkstra over the same steps, from goals in the open, by the
// wall's end and in a corner.
TEST_F(HordeTest, TheFieldIsTheShortestWalkByTheGridsSteps) {
    Build(true);
    const auto shortest = [&](int goal) {
        std::vector<std::uint32_t> cost(static_cast<std::size_t>(grid.CellCount()), UINT32_MAX);
        using Entry = std::pair<std::uint32_t, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        cost[static_cast<std::size_t>(goal)] = 0;
        open.push({0, goal});
        while (!open.empty()) {
            const auto [here, cell] = open.top();
            open.pop();
            if (here != cost[static_cast<std::size_t>(cell)]) continue;
            const int x = grid.X(cell), z = grid.Z(cell);
            const auto walkable = [&](int dx, int dz) {
                return grid.IsWalkable(grid.CellAt(x + dx, z + dz));
            };
            for (int dz = -1; dz <= 1; ++dz) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dz == 0) || !walkable(dx, dz)) continue;
                    const bool diagonal = dx != 0 && dz != 0;
                    if (diagonal && (!walkable(dx, 0) || !walkable(0, dz))) continue;
                    const std::uint32_t next = here + (diagonal ? 14u : 10u);
                    const auto n = static_cast<std::size_t>(grid.CellAt(x + dx, z + dz));
                    if (next < cost[n]) {
                        cost[n] = next;
                        open.push({next, static_cast<int>(n)});
                    }
                }
            }
        }
        return cost;
    };
    DistanceField field;
    field.Reset(grid);
    for (const Vector3 at :
         {Vector3(5.0f, 0.0f, 0.0f), Vector3(1.3f, 0.0f, 6.5f), Vector3(-14.0f, 0.0f, -14.0f)}) {
        SCOPED_TRACE(at.x);
        const int goal = grid.CellAt(at);
        ASSERT_TRUE(grid.IsWalkable(goal));
        field.Begin(goal);
        while (!field.Advance(700)) {
        }
        const std::vector<std::uint32_t> expected = shortest(goal);
        const float metresPerStep = grid.CellSize() / 10.0f;
        int reached = 0;
        for (int cell = 0; cell < grid.CellCount(); ++cell) {
            const std::uint32_t e = expected[static_cast<std::size_t>(cell)];
            if (e == UINT32_MAX) {
                ASSERT_EQ(field.Distance(cell), DistanceField::kUnreached) << cell;
                continue;
            }
            ++reached;
            ASSERT_EQ(field.Distance(cell), static_cast<float>(e) * metresPerStep) << cell;
        }
        EXPECT_GT(reached, 2000) << "the yard's open ground";
    }
}

// An agent behind the wall goes round it, never through it, and reaches the goal.
TEST_F(HordeTest, AnAgentBehindAWallGoesRoundIt) {
    Build(true);
    const int agent = horde.Add(Vector3(-5.0f, 0.0f, 0.0f), {.maxSpeed = 4.0f});
    ASSERT_GE(agent, 0);
    ASSERT_TRUE(horde.SetGoal(Vector3(5.0f, 0.0f, 0.0f)));
    horde.Chase(agent);
    float walked = 0.0f;
    Vector3 last = horde.Position(agent);
    for (int frame = 0; frame < 8 * 60; ++frame) {
        horde.Update(kDt);
        const Vector3 now = horde.Position(agent);
        ASSERT_FALSE(InWall(now)) << "through the wall at " << now.x << " " << now.z;
        walked += FlatDistance(now, last);
        last = now;
    }
    EXPECT_LT(FlatDistance(last, Vector3(5.0f, 0.0f, 0.0f)), 0.5f);
    EXPECT_GT(walked, 10.0f * 1.3f) << "round the wall, not across";
}

// A goal on floor that the agents' floor does not reach (a closed pen): the grid leaves the pen
// out, the goal is taken to the nearest floor outside, and the agent comes as near as the walls
// let it instead of standing where it is.
TEST_F(HordeTest, AnAgentComesAsNearAsItCanToAGoalWalledOffFromIt) {
    creature_ai::NavGeometry geometry;
    geometry.AddBox(Vector3(0.0f, -0.5f, 0.0f), Vector3(15.0f, 0.5f, 15.0f));
    // A closed pen 4 m square (walls 0.5 m thick) round (8, 8).
    geometry.AddBox(Vector3(8.0f, 1.0f, 10.25f), Vector3(2.5f, 1.0f, 0.25f));
    geometry.AddBox(Vector3(8.0f, 1.0f, 5.75f), Vector3(2.5f, 1.0f, 0.25f));
    geometry.AddBox(Vector3(10.25f, 1.0f, 8.0f), Vector3(0.25f, 1.0f, 2.0f));
    geometry.AddBox(Vector3(5.75f, 1.0f, 8.0f), Vector3(0.25f, 1.0f, 2.0f));
    BuildFrom(geometry);
    if (HasFatalFailure()) return;
    const Vector3 goal(8.0f, 0.0f, 8.0f);
    ASSERT_FALSE(grid.IsWalkable(grid.CellAt(goal))) << "the pen's floor is cut off";

    const int agent = horde.Add(Vector3(-5.0f, 0.0f, 0.0f), {.maxSpeed = 4.0f});
    ASSERT_GE(agent, 0);
    ASSERT_TRUE(horde.SetGoal(goal));
    horde.Chase(agent);
    for (int frame = 0; frame < 8 * 60; ++frame) {
        horde.Update(kDt);
        const Vector3 now = horde.Position(agent);
        ASSERT_FALSE(std::abs(now.x - 8.0f) < 2.0f && std::abs(now.z - 8.0f) < 2.0f)
            << "into the pen at " << now.x << " " << now.z;
    }
    EXPECT_LT(FlatDistance(horde.Position(agent), goal), 3.2f) << "at the pen's wall";
}

TEST_F(HordeTest, AnAgentWalksAtItsSpeedStopsWhenToldAndStaysWhereItStopped) {
    Build(false);
    const int agent = horde.Add(Vector3(-10.0f, 0.0f, 0.0f), {.maxSpeed = 4.0f});
    ASSERT_TRUE(horde.SetGoal(Vector3(10.0f, 0.0f, 0.0f)));
    horde.Chase(agent);
    Run(2.0f);
    // About 2 s at 4 m/s, less the quarter second of speeding up.
    EXPECT_NEAR(horde.Position(agent).x, -10.0f + 7.5f, 1.0f);
    EXPECT_LE(glm::length(horde.Velocity(agent)), 4.0f + 0.01f);
    horde.Stop(agent);
    Run(1.0f);
    const Vector3 rest = horde.Position(agent);
    Run(1.0f);
    EXPECT_LT(FlatDistance(horde.Position(agent), rest), 0.01f);
    EXPECT_LT(rest.x, 0.0f) << "it stopped well short of the goal";
    horde.Chase(agent);
    Run(6.0f);
    EXPECT_LT(FlatDistance(horde.Position(agent), Vector3(10.0f, 0.0f, 0.0f)), 0.3f);
    horde.Update(0.0f);
    horde.Update(-1.0f);
    EXPECT_LT(FlatDistance(horde.Position(agent), Vector3(10.0f, 0.0f, 0.0f)), 0.3f);
}

// Agents on nearly the same spot, or on exactly the same one, move apart and stay apart on the
// way.
TEST_F(HordeTest, AgentsKeepApart) {
    Build(false);
    const int a = horde.Add(Vector3(-8.0f, 0.0f, 0.0f), {});
    const int b = horde.Add(Vector3(-8.0f, 0.0f, 0.05f), {});
    const int c = horde.Add(Vector3(-8.0f, 0.0f, 0.05f), {});
    ASSERT_TRUE(horde.SetGoal(Vector3(8.0f, 0.0f, 0.0f)));
    for (int agent : {a, b, c})
        horde.Chase(agent);
    float closest = 100.0f;
    for (int frame = 0; frame < 600; ++frame) {
        horde.Update(kDt);
        if (frame < 30) continue;
        closest = std::min({closest, FlatDistance(horde.Position(a), horde.Position(b)),
                            FlatDistance(horde.Position(b), horde.Position(c)),
                            FlatDistance(horde.Position(a), horde.Position(c))});
    }
    EXPECT_GT(closest, 0.6f) << "agents of radius 0.4";
    for (int agent : {a, b, c})
        EXPECT_GT(horde.Position(agent).x, 6.0f);
}

TEST_F(HordeTest, AShoveSlidesAlongTheWallInItsWay) {
    Build(true);
    const int agent = horde.Add(Vector3(-3.0f, 0.0f, 0.0f), {});
    ASSERT_TRUE(horde.Shove(agent, Vector3(6.0f, 0.0f, 1.0f)));
    const Vector3 at = horde.Position(agent);
    EXPECT_LT(at.x, -0.5f) << "up to the wall, not through it";
    EXPECT_GT(at.x, -1.5f);
    EXPECT_NEAR(at.z, 1.0f, 0.05f) << "the part along the wall is kept";
    EXPECT_FALSE(horde.Shove(-1, Vector3(1.0f, 0.0f, 0.0f)));
    // Dropped on the crate, whose top nobody walks to, it joins on the floor beside it.
    const int up = horde.Add(Vector3(8.0f, 2.5f, 7.0f), {});
    ASSERT_GE(up, 0);
    const Vector3 down = horde.Position(up);
    EXPECT_NEAR(down.y, 0.0f, 0.15f);
    EXPECT_FALSE(std::abs(down.x - 8.0f) < 2.0f && std::abs(down.z - 8.0f) < 2.0f)
        << "on the crate at " << down.x << " " << down.z;
    EXPECT_LT(FlatDistance(down, Vector3(8.0f, 0.0f, 7.0f)), 3.0f);
    EXPECT_TRUE(horde.Shove(agent, Vector3(std::nanf(""), 0.0f, 0.0f)) == false);
}

// The goal's body (a car 2 x 4.2 m): agents chasing its centre gather round it no nearer than
// their clearance, pressed on by those behind; one the body drives onto is left for the body's
// push while it moves, and put out at the nearest side once it stands.
TEST_F(HordeTest, AgentsKeepTheirClearanceFromTheGoalsBody) {
    Build(false);
    const Vector3 forward = glm::normalize(Vector3(1.0f, 0.0f, 2.0f));
    const Vector3 right(forward.z, 0.0f, -forward.x);
    constexpr float kHalfWidth = 1.0f, kHalfLength = 2.1f, kClearance = 0.55f;
    // How far inside the body grown by the clearance a point lies (the least way out).
    auto depth = [&](Vector3 centre, Vector3 p) {
        const Vector3 e = p - centre;
        return std::min(kHalfLength + kClearance - std::abs(glm::dot(e, forward)),
                        kHalfWidth + kClearance - std::abs(glm::dot(e, right)));
    };
    const Vector3 centre(2.0f, 0.0f, 1.0f);
    std::vector<int> agents;
    for (int i = 0; i < 40; ++i) {
        const float angle = 0.157f * static_cast<float>(i);
        agents.push_back(
            horde.Add(centre + Vector3(9.0f * std::cos(angle), 0.0f, 9.0f * std::sin(angle)),
                      {.maxSpeed = 3.0f, .clearance = kClearance}));
        ASSERT_GE(agents.back(), 0);
        horde.Chase(agents.back());
    }
    ASSERT_TRUE(horde.SetGoal(centre));
    horde.SetGoalBody(centre, forward, kHalfWidth, kHalfLength);
    float nearest = 100.0f;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        horde.Update(kDt);
        for (const int agent : agents) {
            ASSERT_LE(depth(centre, horde.Position(agent)), 1e-3f) << "frame " << frame;
            nearest = std::min(nearest, -depth(centre, horde.Position(agent)));
        }
    }
    EXPECT_LT(nearest, 0.05f) << "up against the body";

    struct Case {
        const char* name;
        int standingFrames;  // after the body came over the agent
        bool putOut;
    };
    for (const Case c : {Case{"driving on", 0, false}, Case{"parked", 2, true}}) {
        SCOPED_TRACE(c.name);
        Horde one;
        ASSERT_TRUE(one.Init(mesh, grid, 0.4f));
        const int agent = one.Add(Vector3(0.0f, 0.0f, 3.0f), {.clearance = kClearance});
        ASSERT_GE(agent, 0);
        const Vector3 ahead(0.0f, 0.0f, 1.0f);
        // At 6 m/s along z the body's grown front passes the agent by 0.15 m.
        Vector3 at(0.0f, 0.0f, 0.0f);
        for (int frame = 0; frame < 5; ++frame) {
            at.z += 0.1f;
            one.SetGoalBody(at, ahead, kHalfWidth, kHalfLength);
            one.Update(kDt);
        }
        for (int frame = 0; frame < c.standingFrames; ++frame)
            one.Update(kDt);
        if (c.putOut) {
            EXPECT_NEAR(one.Position(agent).z, at.z + kHalfLength + kClearance, 0.01f);
        } else {
            EXPECT_NEAR(one.Position(agent).z, 3.0f, 1e-4f) << "no deeper, and not moved out";
        }
    }
}

TEST_F(HordeTest, SlotsAreGivenAgainAndThereIsNoCap) {
    Build(false);
    std::vector<int> agents;
    for (int i = 0; i < 300; ++i) {
        agents.push_back(horde.Add(
            Vector3(static_cast<float>(i % 20) - 10.0f, 0.0f, static_cast<float>(i / 20) - 7.0f),
            {}));
        ASSERT_GE(agents.back(), 0);
    }
    EXPECT_EQ(horde.ActiveCount(), 300);
    horde.Remove(agents[17]);
    horde.Remove(agents[17]);  // twice is harmless
    EXPECT_EQ(horde.ActiveCount(), 299);
    EXPECT_FALSE(horde.IsActive(agents[17]));
    EXPECT_EQ(horde.Add(Vector3(1.0f, 0.0f, 1.0f), {}), agents[17]);
    EXPECT_EQ(horde.Add(Vector3(60.0f, 0.0f, 0.0f), {}), -1) << "far from any floor";
    EXPECT_FALSE(horde.SetGoal(Vector3(60.0f, 0.0f, 0.0f)));
}

}  // namespace
}  // namespace test
