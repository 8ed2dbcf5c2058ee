// The headless renderer: counts what a frame would draw, with no GL anywhere.

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/null_renderer.h"
#include "render_fixture.h"

namespace test {
namespace {

using engine::MeshKind;

// Renders small scenes with the headless renderer and compares its statistics with the objects put
// in. Each table row fills a fresh scene that already has a camera, renders one frame and reads
// the counts per mesh. The second test keeps one renderer over several frames instead, so it shows
// that counts are rebuilt each time and need an enabled camera.
TEST(RenderNullTest, CountsTheObjectsAFrameWouldDrawByMesh) {
    struct Case {
        const char* name;
        std::function<void(RenderScene&)> build;
        // Blended objects are counted a second time here, not apart: the first row has 3 + 1 + 1 +
        // 1 = 6 objects, and its one see-through capsule is in both capsules and blended.
        int cubes, spheres, capsules, planes, blended;
    };
    const engine::Vector3 one{1, 1, 1};
    const engine::Color opaque{1, 1, 1, 1}, seeThrough{1, 1, 1, 0.4f};
    const Case cases[] = {
        {"a few of each",
         [&](RenderScene& s) {
             for (int i = 0; i < 3; ++i)
                 s.AddMesh("cube", {0, 0, i}, one, opaque);
             s.AddMesh("sphere", {0, 0, 0}, one, opaque);
             s.AddMesh("capsule", {0, 0, 0}, one, seeThrough);
             s.AddMesh("plane", {0, 0, 0}, one, opaque);
         },
         3, 1, 1, 1, 1},
        {"disabled and inactive ones are not drawn",
         [&](RenderScene& s) {
             s.AddMesh("cube", {0, 0, 0}, one, opaque);
             s.AddMesh("cube", {0, 0, 0}, one, opaque).SetEnabled(false);
             // This one is hidden through its object, the cube above through its component; either
             // way it must drop out of the counts.
             s.AddMesh("sphere", {0, 0, 0}, one, opaque).GetObject().SetActive(false);
         },
         1, 0, 0, 0, 0},
        {"a mesh name that is none of ours",
         [&](RenderScene& s) {
             s.AddMesh("cube", {0, 0, 0}, one, opaque);
             s.AddMesh("teapot", {0, 0, 0}, one, opaque);
         },
         1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderScene scene;
        // Without a camera every count would be zero, whatever the row builds.
        scene.AddCamera({0, 0, -10}, {0, 0, 0}, {0, 0, 0, 1});
        c.build(scene);
        engine::NullRenderer renderer;
        renderer.Render(scene.World(), {1280, 720});
        const engine::RenderStats& stats = renderer.Stats();
        EXPECT_EQ(stats.Objects(MeshKind::Cube), c.cubes);
        EXPECT_EQ(stats.Objects(MeshKind::Sphere), c.spheres);
        EXPECT_EQ(stats.Objects(MeshKind::Capsule), c.capsules);
        // No row adds a cylinder, so the expected count is fixed.
        EXPECT_EQ(stats.Objects(MeshKind::Cylinder), 0);
        EXPECT_EQ(stats.Objects(MeshKind::Plane), c.planes);
        EXPECT_EQ(stats.blendedObjects, c.blended);
        EXPECT_EQ(stats.drawCalls, 0) << "it draws nothing";
    }
}

TEST(RenderNullTest, NothingCountsWithoutAMainCameraAndCountsFollowTheScene) {
    RenderScene scene;
    scene.AddMesh("cube", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    engine::NullRenderer renderer;
    renderer.Render(scene.World(), {640, 360});
    EXPECT_EQ(renderer.Stats().TotalObjects(), 0);

    engine::Camera& camera = scene.AddCamera({0, 0, -10}, {0, 0, 0}, {0, 0, 0, 1});
    renderer.Render(scene.World(), {640, 360});
    EXPECT_EQ(renderer.Stats().TotalObjects(), 1);
    scene.AddMesh("sphere", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    renderer.Render(scene.World(), {640, 360});
    // Adding up over frames would give 1 + 2 = 3 here.
    EXPECT_EQ(renderer.Stats().TotalObjects(), 2) << "each frame counts afresh";
    camera.SetEnabled(false);
    renderer.Render(scene.World(), {640, 360});
    // The mesh and the sphere are still enabled, so zero also shows that the previous frame's 2 is
    // not left standing.
    EXPECT_EQ(renderer.Stats().TotalObjects(), 0);
}

}  // namespace
}  // namespace test
