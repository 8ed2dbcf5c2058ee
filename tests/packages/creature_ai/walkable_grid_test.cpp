// The walkable grid keeps only the floor the horde can walk to: the tops of a thick wall and of
// a wide crate and the floor of a closed pen are floor to Recast but cut off from the yard, and
// a goal over them draws the horde to the nearest floor outside. A low step stays.

#include <cmath>
#include <string>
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
using creature_ai::NavGeometry;
using creature_ai::NavMesh;
using creature_ai::WalkableGrid;
using engine::Vector3;

// A 20 x 20 m yard, its ground's top at y = 0, and one more thing on it.
struct Yard {
    std::string name;
    std::vector<std::pair<Vector3, Vector3>> boxes;  // centre, half-size
    std::vector<Vector3> cutOff;  // points over floor that nobody walks to from the yard
    Vector3 kept{0.0f};           // a point that stays walkable (besides the yard's middle)
    float keptHeight = 0.0f;
};

std::vector<Yard> Yards() {
    return {
        // As along the snowy map's west wall: 2 m thick, 2.5 m high, its outer face flush with
        // the ground's edge, so that its top is a ledge on both sides.
        {"thick wall at the edge",
         {{{-9.0f, 1.25f, 0.0f}, {1.0f, 1.25f, 10.0f}}},
         {{-8.75f, 0.0f, 0.0f}, {-9.25f, 0.0f, 3.0f}, {-9.0f, 0.0f, -4.0f}},
         {-7.0f, 0.0f, 0.0f},
         0.0f},
        {"wide crate",
         {{{4.0f, 0.75f, 4.0f}, {2.0f, 0.75f, 2.0f}}},
         {{4.0f, 0.0f, 4.0f}},
         {},
         0.0f},
        {"closed pen",
         {{{4.0f, 1.0f, 6.75f}, {3.0f, 1.0f, 0.25f}},
          {{4.0f, 1.0f, 1.25f}, {3.0f, 1.0f, 0.25f}},
          {{6.75f, 1.0f, 4.0f}, {0.25f, 1.0f, 2.5f}},
          {{1.25f, 1.0f, 4.0f}, {0.25f, 1.0f, 2.5f}}},
         {{4.0f, 0.0f, 4.0f}},
         {},
         0.0f},
        // Within a step's climb: walked onto from the yard.
        {"low step", {{{4.0f, 0.15f, 4.0f}, {2.5f, 0.15f, 2.5f}}}, {}, {4.0f, 0.0f, 4.0f}, 0.3f},
    };
}

struct Built {
    NavGeometry geometry;
    NavMesh mesh;
    WalkableGrid grid;
};

void BuildYard(const Yard& yard, Built& built) {
    built.geometry.AddBox(Vector3(0.0f, -0.5f, 0.0f), Vector3(10.0f, 0.5f, 10.0f));
    for (const auto& [centre, half] : yard.boxes)
        built.geometry.AddBox(centre, half);
    ASSERT_TRUE(built.mesh.Build(built.geometry, {}));
    Vector3 low, high;
    built.geometry.Bounds(low, high);
    ASSERT_TRUE(built.grid.Build(built.mesh, low, high));
}

TEST(WalkableGridTest, HoldsOnlyTheFloorReachedFromTheYard) {
    for (const Yard& yard : Yards()) {
        SCOPED_TRACE(yard.name);
        Built built;
        BuildYard(yard, built);
        if (::testing::Test::HasFatalFailure()) return;
        const WalkableGrid& grid = built.grid;
        for (const Vector3& p : yard.cutOff) {
            const int cell = grid.CellAt(p);
            ASSERT_GE(cell, 0);
            EXPECT_FALSE(grid.IsWalkable(cell))
                << "at " << p.x << " " << p.z << ", height " << grid.Height(cell);
        }
        const int middle = grid.CellAt(Vector3(-3.0f, 0.0f, -3.0f));
        ASSERT_TRUE(grid.IsWalkable(middle));
        const int kept = grid.CellAt(yard.kept);
        ASSERT_TRUE(grid.IsWalkable(kept));
        EXPECT_NEAR(grid.Height(kept), yard.keptHeight, 0.25f);

        // Every cell the grid holds can be walked to from the yard's middle.
        DistanceField field;
        field.Reset(grid);
        field.Begin(middle);
        ASSERT_TRUE(field.Advance(grid.CellCount()));
        int walkable = 0;
        for (int cell = 0; cell < grid.CellCount(); ++cell) {
            if (!grid.IsWalkable(cell)) continue;
            ++walkable;
            ASSERT_LT(field.Distance(cell), DistanceField::kUnreached)
                << "cell at " << grid.Center(cell).x << " " << grid.Center(cell).z << " height "
                << grid.Center(cell).y;
        }
        EXPECT_EQ(walkable, grid.WalkableCount());
    }
}

// A goal over a cut-off floor (the car shoved against the thick wall, or dropped on the crate)
// is taken to the nearest floor outside: the horde gathers there rather than keeping the goal it
// had. (The pen: HordeTest.AnAgentComesAsNearAsItCanToAGoalWalledOffFromIt.)
TEST(WalkableGridTest, AGoalOverACutOffFloorDrawsTheHordeToTheNearestFloorOutside) {
    const std::vector<Yard> yards = Yards();
    struct Case {
        std::size_t yard;
        Vector3 goal;
        float nearest;  // how near to the goal the floor outside comes, flat metres
    };
    // The wall's inner face is at x = -8, the crate's sides 2 m from its middle; the floor keeps
    // 0.4 m off both.
    for (const Case c : {Case{0, {-9.0f, 2.5f, 2.0f}, 1.9f}, Case{1, {4.0f, 1.5f, 4.0f}, 2.9f}}) {
        SCOPED_TRACE(yards[c.yard].name);
        Built built;
        BuildYard(yards[c.yard], built);
        if (::testing::Test::HasFatalFailure()) return;
        creature_ai::Horde horde;
        ASSERT_TRUE(horde.Init(built.mesh, built.grid, 0.4f));
        const int agent = horde.Add(Vector3(-6.0f, 0.0f, -7.0f), {.maxSpeed = 4.0f});
        ASSERT_GE(agent, 0);
        ASSERT_TRUE(horde.SetGoal(Vector3(-2.0f, 0.0f, -7.0f)));
        ASSERT_TRUE(horde.SetGoal(c.goal));
        const Vector3 goal = horde.Goal();
        EXPECT_TRUE(built.grid.IsWalkable(built.grid.CellAt(goal)));
        EXPECT_NEAR(goal.y, 0.0f, 0.15f) << "on the yard's floor, not the wall's top";
        EXPECT_LT(std::hypot(goal.x - c.goal.x, goal.z - c.goal.z), c.nearest);
        horde.Chase(agent);
        for (int frame = 0; frame < 10 * 60; ++frame)
            horde.Update(1.0f / 60.0f);
        const Vector3 at = horde.Position(agent);
        EXPECT_LT(std::hypot(at.x - c.goal.x, at.z - c.goal.z), c.nearest + 0.3f);
        EXPECT_NEAR(at.y, 0.0f, 0.15f);
    }
}

}  // namespace
}  // namespace test
