// The orbit camera on the shipped maps, which colour their obstacles through the material alone:
// an obstacle that came between the camera and what it follows, and then went out of the way
// again, has its own colour back.

#include <string>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/services_all.h"
#include "game/cameras/arpg_follow_camera_controller.h"

namespace {

class OrbitCameraOnTheMapsTest : public test::EngineTest {
protected:
    OrbitCameraOnTheMapsTest() { assetsDir = HS_SOURCE_ASSETS; }
};

TEST_F(OrbitCameraOnTheMapsTest, AnObstacleSeenThroughAndThenPassedGetsItsOwnColourBack) {
    for (const char* map : {"Level Dry", "Level Snow"}) {
        SCOPED_TRACE(map);
        ASSERT_TRUE(engine->Scenes().LoadNow(map));
        Frames(2);
        auto* orbit = World().FindComponent<game::ARPGFollowCameraController>();
        engine::SceneObject* obstacle = World().Find("Obstacle 0");
        ASSERT_NE(orbit, nullptr);
        ASSERT_NE(obstacle, nullptr);
        ASSERT_TRUE(orbit->fadeObjects);
        auto& renderer = *obstacle->GetComponent<engine::MeshRenderer>();
        const engine::Color own = renderer.MaterialColor();

        // Something to follow standing on the ground just past the obstacle, facing away from
        // it, so that the camera behind it looks through the obstacle.
        engine::SceneObject& lookout = World().CreateObject("Lookout", World().ActiveSceneId());
        const engine::Vector3 centre = obstacle->transform.Position();
        const float halfDepth = obstacle->transform.LocalScale().z / 2.0f;
        lookout.transform.SetPosition({centre.x, 0.0f, centre.z + halfDepth + 2.0f});
        orbit->target = &lookout;
        Frames(120);
        EXPECT_FLOAT_EQ(renderer.MaterialColor().a, orbit->alpha);

        // Out in the open: the ray meets the ground, and the obstacle is itself again.
        lookout.transform.SetPosition({centre.x, 0.0f, centre.z - 30.0f});
        Frames(120);
        const engine::Color back = renderer.MaterialColor();
        EXPECT_FLOAT_EQ(back.r, own.r);
        EXPECT_FLOAT_EQ(back.g, own.g);
        EXPECT_FLOAT_EQ(back.b, own.b);
        EXPECT_FLOAT_EQ(back.a, own.a);
        EXPECT_NE(own, engine::Color(1.0f)) << "the obstacle is coloured, not white";
    }
}

}  // namespace
