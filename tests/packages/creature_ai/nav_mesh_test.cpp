// Navmesh builds from boxes: which surfaces become floor, how walls shape paths, and how points
// off the mesh find it.

#include <cmath>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "packages/creature_ai/nav_geometry.h"
#include "packages/creature_ai/nav_mesh.h"
#include "packages/creature_ai/path_length.h"

namespace test {
namespace {

using creature_ai::NavGeometry;
using creature_ai::NavMesh;
using engine::Vector3;

// A 30 x 30 m ground whose top is at y = 0.
void AddGround(NavGeometry& geometry) {
    geometry.AddBox(Vector3(0.0f, -0.5f, 0.0f), Vector3(15.0f, 0.5f, 15.0f));
}

glm::mat4 Placement(Vector3 position, float yawDegrees, Vector3 scale = Vector3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), engine::kUp);
    return glm::scale(m, scale);
}

struct FloorCase {
    const char* name;
    glm::mat4 placement;  // of a 10 x 1 x 10 box
    float topY;
};

void PrintTo(const FloorCase& c, std::ostream* out) {
    *out << c.name;
}

class NavMeshFloorTest : public ::testing::TestWithParam<FloorCase> {};

// However a box is placed (turned, mirrored by a negative scale), its top is the floor and an
// agent finds it there.
TEST_P(NavMeshFloorTest, TopOfTheBoxIsFloor) {
    NavGeometry geometry;
    geometry.AddBox(GetParam().placement, Vector3(5.0f, 0.5f, 5.0f));
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(geometry, {}));
    EXPECT_GT(mesh.PolygonCount(), 0);
    Vector3 onMesh;
    ASSERT_TRUE(mesh.FindNearest(Vector3(1.0f, 3.0f, 1.0f), onMesh));
    EXPECT_NEAR(onMesh.y, GetParam().topY, 0.2f);
    EXPECT_NEAR(onMesh.x, 1.0f, 0.01f);
    EXPECT_NEAR(onMesh.z, 1.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    NavMeshPlacements, NavMeshFloorTest,
    ::testing::Values(FloorCase{"Plain", Placement(Vector3(0.0f, -0.5f, 0.0f), 0.0f), 0.0f},
                      FloorCase{"Turned", Placement(Vector3(0.0f, 1.5f, 0.0f), 37.0f), 2.0f},
                      FloorCase{"Mirrored",
                                Placement(Vector3(0.0f, -1.0f, 0.0f), 0.0f, Vector3(-1, 2, 1)),
                                0.0f}));

TEST(NavMeshBuildTest, SceneWithoutAFloorGivesNoMesh) {
    struct Case {
        const char* what;
        std::vector<std::pair<Vector3, Vector3>> boxes;  // centre, half-size
    };
    const Case cases[] = {
        {"nothing at all", {}},
        // Tops narrower than an agent: after keeping the agent radius off every edge nothing
        // of them is left.
        {"thin posts only", {{{0, 1, 0}, {0.2f, 1, 0.2f}}, {{3, 1, 0}, {0.3f, 1, 0.3f}}}},
    };
    for (const Case& c : cases) {
        NavGeometry geometry;
        for (const auto& [center, half] : c.boxes)
            geometry.AddBox(center, half);
        NavMesh mesh;
        EXPECT_FALSE(mesh.Build(geometry, {})) << c.what;
        EXPECT_FALSE(mesh.IsValid()) << c.what;
        Vector3 onMesh;
        EXPECT_FALSE(mesh.FindNearest(Vector3(0.0f), onMesh)) << c.what;
    }
}

// A 10 m wall across the way forces the path around its end; the same wall turned a quarter
// turn, 3 m beside the way, leaves it straight. Either way no corner of the path lies inside
// the wall.
TEST(NavMeshBuildTest, WallsShapePathsAsTheyAreTurned) {
    struct Case {
        float wallYaw;
        float wallZ;
        float minLength, maxLength;
    };
    const Vector3 from(-8.0f, 0.0f, 0.0f), to(8.0f, 0.0f, 0.0f);
    // Around a wall ending 5 m off the line (plus the agent radius): at least 2 x hypot(8, 5.4).
    const Case cases[] = {{0.0f, 0.0f, 19.0f, 21.0f}, {90.0f, 3.0f, 15.9f, 16.1f}};
    for (const Case& c : cases) {
        NavGeometry geometry;
        AddGround(geometry);
        // 1 m thick, 2 m high, 10 m long along z before turning.
        const glm::mat4 wall = Placement(Vector3(0.0f, 1.0f, c.wallZ), c.wallYaw);
        geometry.AddBox(wall, Vector3(0.5f, 1.0f, 5.0f));
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(geometry, {}));
        std::vector<Vector3> corners;
        ASSERT_TRUE(mesh.FindPath(from, to, corners)) << "yaw " << c.wallYaw;
        const float length = PathLength(corners);
        EXPECT_GT(length, c.minLength) << "yaw " << c.wallYaw;
        EXPECT_LT(length, c.maxLength) << "yaw " << c.wallYaw;
        const glm::mat4 toWall = glm::inverse(wall);
        for (const Vector3& corner : corners) {
            const glm::vec4 local = toWall * glm::vec4(corner, 1.0f);
            const bool inside = std::abs(local.x) < 0.5f && std::abs(local.z) < 5.0f;
            EXPECT_FALSE(inside) << "yaw " << c.wallYaw << ": corner " << corner.x << " "
                                 << corner.z;
        }
    }
}

TEST(NavMeshBuildTest, AgentsKeepTheirRadiusFromWalls) {
    NavGeometry geometry;
    AddGround(geometry);
    geometry.AddBox(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.5f, 1.0f, 5.0f));
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(geometry, {.agentRadius = 0.4f}));
    // A point touching the wall's face is pushed out to at least the radius (less a voxel).
    Vector3 onMesh;
    ASSERT_TRUE(mesh.FindNearest(Vector3(0.55f, 0.0f, 0.0f), onMesh));
    EXPECT_GE(onMesh.x, 0.5f + 0.4f - 0.2f);
}

// Recast sees a box's faces, not its inside: a wall thick and tall enough to hold an agent, turned
// or not, must still have no floor within it, only on its top.
TEST(NavMeshBuildTest, AThickTallWallHasNoFloorInside) {
    for (const float yaw : {0.0f, 30.0f}) {
        SCOPED_TRACE(yaw);
        NavGeometry geometry;
        AddGround(geometry);
        geometry.AddBox(Placement(Vector3(0.0f, 1.25f, 0.0f), yaw), Vector3(1.5f, 1.25f, 8.0f));
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(geometry, {}));
        for (const float along : {-5.0f, 0.0f, 5.0f}) {
            const Vector3 inside =
                Vector3(glm::rotate(glm::mat4(1.0f), glm::radians(yaw), engine::kUp) *
                        glm::vec4(0.0f, 0.5f, along, 1.0f));
            Vector3 onMesh;
            ASSERT_TRUE(mesh.FindNearest(inside, onMesh, Vector3(0.2f, 3.0f, 0.2f)));
            EXPECT_NEAR(onMesh.y, 2.5f, 0.2f)
                << "floor at " << onMesh.x << " " << onMesh.y << " " << onMesh.z;
        }
    }
}

TEST(NavMeshBuildTest, PointsOffTheMeshSnapOnlyWithinTheSearchBox) {
    NavGeometry geometry;
    AddGround(geometry);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(geometry, {}));
    struct Case {
        Vector3 point;
        bool found;
        Vector3 expected;
    };
    const Case cases[] = {
        {{2.0f, 6.0f, -3.0f}, true, {2.0f, 0.0f, -3.0f}},  // dropped from above
        {{17.0f, 0.0f, 0.0f}, true, {14.6f, 0.0f, 0.0f}},  // beside the edge
        {{40.0f, 0.0f, 0.0f}, false, {}},                  // far out
    };
    for (const Case& c : cases) {
        Vector3 onMesh;
        ASSERT_EQ(mesh.FindNearest(c.point, onMesh), c.found) << c.point.x;
        if (!c.found) continue;
        EXPECT_NEAR(onMesh.x, c.expected.x, 0.25f) << c.point.x;
        EXPECT_NEAR(onMesh.y, c.expected.y, 0.2f) << c.point.x;
        EXPECT_NEAR(onMesh.z, c.expected.z, 0.25f) << c.point.x;
    }
}

}  // namespace
}  // namespace test
