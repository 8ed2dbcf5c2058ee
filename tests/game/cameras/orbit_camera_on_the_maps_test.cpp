// The orbit camera on the shipped maps, which colour their obstacles through the material alone:
// an obstacle that came between the camera and what it follows, and then went out of the way
// again, has its own colour back.

#include <string>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/view_watchers.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/services_all.h"
#include "game/cameras/arpg_follow_camera_controller.h"

namespace {

class OrbitCameraOnTheMapsTest : public test::EngineTest {
protected:
    OrbitCameraOnTheMapsTest() { assetsDir = HS_SOURCE_ASSETS; }
};

TEST_F(OrbitCameraOnTheMapsTest, AnObstacleSeenThroughAndThenPassedGetsItsOwnColourBack) {
    // The colours are read here as a window would draw them.
    engine::ViewWatchers::Of(World()).Add();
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
        const auto* box = obstacle->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const float halfDepth = box->size.z * obstacle->transform.LocalScale().z / 2.0f;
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

TEST_F(OrbitCameraOnTheMapsTest, TwoFingersPinchingApartZoomInAndTogetherZoomOut) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Level Dry"));
    Frames(2);
    auto* orbit = World().FindComponent<game::ARPGFollowCameraController>();
    ASSERT_NE(orbit, nullptr);
    const float start = orbit->startingDistance;
    // Two fingers in the sky above the car, where no control takes them, moving apart then
    // together, a few pixels a frame.
    const auto pinch = [&](float from, float to) {
        engine->Scripted().TouchBegin(1, {960.0f - from, 800.0f});
        engine->Scripted().TouchBegin(2, {960.0f + from, 800.0f});
        Frames(1);
        for (int i = 1; i <= 20; ++i) {
            const float half = from + (to - from) * static_cast<float>(i) / 20.0f;
            engine->Scripted().TouchMove(1, {960.0f - half, 800.0f});
            engine->Scripted().TouchMove(2, {960.0f + half, 800.0f});
            Frames(1);
        }
        engine->Scripted().TouchEnd(1, {960.0f - to, 800.0f});
        engine->Scripted().TouchEnd(2, {960.0f + to, 800.0f});
        Frames(2);
    };
    pinch(100.0f, 300.0f);
    const float nearer = orbit->startingDistance;
    EXPECT_LT(nearer, start);
    pinch(300.0f, 100.0f);
    EXPECT_GT(orbit->startingDistance, nearer);
}

}  // namespace
