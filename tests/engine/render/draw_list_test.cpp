// How a frame's objects are laid out for instanced drawing, worked out without GL.

#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "render_fixture.h"

namespace test {
namespace {

using engine::MeshKind;
using engine::Vector3;

TEST(RenderDrawListTest, OpaqueObjectsGroupByKindAndBlendedOnesFollowFarthestFirst) {
    RenderScene scene;
    engine::Camera& camera = scene.AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1});
    // Opaque, interleaved by kind; blended at depths 3, 9, 6, 12 with kinds so that the two
    // farthest cubes run together.
    scene.AddMesh("sphere", {0, 0, 5}, {1, 1, 1}, {0, 1, 0, 1});
    scene.AddMesh("cube", {1, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
    scene.AddMesh("sphere", {2, 0, 5}, {1, 1, 1}, {0, 1, 0, 1});
    scene.AddMesh("cube", {0, 0, 3}, {1, 1, 1}, {0, 0, 1, 0.5f});
    scene.AddMesh("cube", {0, 0, 9}, {1, 1, 1}, {0, 0, 1, 0.5f});
    scene.AddMesh("sphere", {0, 0, 6}, {1, 1, 1}, {0, 0, 1, 0.5f});
    scene.AddMesh("cube", {0, 0, 12}, {1, 1, 1}, {0, 0, 1, 0.5f});

    engine::DrawList list;
    list.Build(camera, engine::MeshRenderer::Enabled(scene.World()));

    struct Wanted {
        MeshKind kind;
        std::size_t first, count;
        bool blended;
    };
    const Wanted wanted[] = {
        {MeshKind::Cube, 0, 1, false}, {MeshKind::Sphere, 1, 2, false},
        {MeshKind::Cube, 3, 2, true},  {MeshKind::Sphere, 5, 1, true},
        {MeshKind::Cube, 6, 1, true},
    };
    ASSERT_EQ(list.Batches().size(), std::size(wanted));
    for (std::size_t i = 0; i < std::size(wanted); ++i) {
        SCOPED_TRACE(i);
        const engine::DrawBatch& batch = list.Batches()[i];
        EXPECT_EQ(batch.mesh, engine::SlotOf(wanted[i].kind));
        EXPECT_EQ(batch.first, wanted[i].first);
        EXPECT_EQ(batch.count, wanted[i].count);
        EXPECT_EQ(batch.blended, wanted[i].blended);
    }
    // The blended instances in drawing order: depths 12, 9, 6, 3.
    const float depths[] = {12, 9, 6, 3};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(list.Instances()[3 + i].model[3].z, depths[i]);
    // Each instance carries its own object's matrix and colour.
    EXPECT_EQ(list.Instances()[0].model[3], glm::vec4(1, 0, 5, 1));
    EXPECT_EQ(list.Instances()[0].color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(list.ObjectCount(MeshKind::Cube), 4u);
    EXPECT_EQ(list.ObjectCount(MeshKind::Sphere), 3u);
    EXPECT_EQ(list.BlendedCount(), 4u);
}

TEST(RenderDrawListTest, DepthIsMeasuredAlongTheCamerasView) {
    RenderScene scene;
    // Looking down +x: the object farther along x is drawn first, whatever its z.
    engine::Camera& camera = scene.AddCamera({0, 0, 0}, {1, 0, 0}, {0, 0, 0, 1});
    scene.AddMesh("cube", {10, 0, -3}, {1, 1, 1}, {1, 0, 0, 0.5f});
    scene.AddMesh("sphere", {4, 0, 8}, {1, 1, 1}, {0, 1, 0, 0.5f});
    engine::DrawList list;
    list.Build(camera, engine::MeshRenderer::Enabled(scene.World()));
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[0].mesh, engine::SlotOf(MeshKind::Cube));
    EXPECT_EQ(list.Batches()[1].mesh, engine::SlotOf(MeshKind::Sphere));
}

TEST(RenderDrawListTest, ChildrenDrawWithTheirParentsTransform) {
    RenderScene scene;
    engine::Camera& camera = scene.AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1});
    engine::SceneObject& parent = scene.World().CreateObject("Car", 0);
    parent.transform.SetPosition({5, 0, 10});
    parent.transform.SetLocalScale({2, 2, 2});
    engine::MeshRenderer& wheel = scene.AddMesh("cylinder", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    wheel.GetTransform().SetParent(&parent.transform, /*worldPositionStays=*/false);
    wheel.GetTransform().SetLocalPosition({1, 0, 0});

    engine::DrawList list;
    list.Build(camera, engine::MeshRenderer::Enabled(scene.World()));
    ASSERT_EQ(list.Instances().size(), 1u);
    EXPECT_EQ(list.Instances()[0].model[3], glm::vec4(7, 0, 10, 1));
    EXPECT_FLOAT_EQ(glm::length(glm::vec3(list.Instances()[0].model[0])), 2.0f);
}

}  // namespace
}  // namespace test
