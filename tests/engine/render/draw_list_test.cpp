// How a frame's objects are laid out for instanced drawing, worked out without GL.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/model_library.h"
#include "engine/render/model_renderer.h"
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

namespace test {
namespace {

// Culling: the camera looks along +z from the origin; the sun's box holds x from -10 to 10.
class RenderDrawListCullingTest : public ::testing::Test {
protected:
    RenderDrawListCullingTest() {
        camera = &scene.AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1});
        culling.view = engine::Frustum(camera->ProjectionMatrix(1.0f) * camera->ViewMatrix());
        culling.casters = engine::Frustum(glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -50.0f, 50.0f));
        culling.shadows = true;
        culling.meshRadius = &radius;
    }

    RenderScene scene;
    engine::Camera* camera = nullptr;
    engine::DrawList list;
    engine::DrawCulling culling;
    std::vector<float> radius = std::vector<float>(engine::kMeshKindCount, 0.87f);
};

TEST_F(RenderDrawListCullingTest, TheCamerasAndTheShadowMapsRangesEachTakeWhatTheyReach) {
    // Cubes in view and in the box (x 0, 3), in view beyond the box (x 20 at z 40), behind the
    // camera in the box (z -5), behind it and outside the box (x -30, z -5).
    scene.AddMesh("cube", {20, 0, 40}, {1, 1, 1}, {1, 0, 0, 1});
    scene.AddMesh("cube", {0, 0, -5}, {1, 1, 1}, {0, 1, 0, 1});
    scene.AddMesh("cube", {0, 0, 8}, {1, 1, 1}, {0, 0, 1, 1});
    scene.AddMesh("cube", {-30, 0, -5}, {1, 1, 1}, {1, 1, 0, 1});
    scene.AddMesh("cube", {3, 0, 8}, {1, 1, 1}, {0, 1, 1, 1});
    // Blended things are for the camera only.
    scene.AddMesh("sphere", {0, 0, 6}, {1, 1, 1}, {1, 1, 1, 0.5f});
    scene.AddMesh("sphere", {0, 0, -6}, {1, 1, 1}, {1, 1, 1, 0.5f});
    list.Build(*camera, engine::MeshRenderer::Enabled(scene.World()), {}, &culling);

    ASSERT_EQ(list.Batches().size(), 2u);
    const engine::DrawBatch& cubes = list.Batches()[0];
    const auto xz = [&](std::size_t i) {
        return glm::vec2(list.Instances()[i].model[3].x, list.Instances()[i].model[3].z);
    };
    EXPECT_EQ(cubes.count, 3u) << "the three in view";
    EXPECT_EQ(cubes.casterCount, 3u) << "the three in the box";
    EXPECT_EQ(xz(cubes.first), glm::vec2(20, 40)) << "seen, casting nothing in the box";
    EXPECT_EQ(cubes.casterFirst, cubes.first + 1);
    for (std::size_t i = cubes.first; i < cubes.first + cubes.count; ++i)
        EXPECT_GT(xz(i).y, 0.0f) << "instance " << i << " is in front of the camera";
    for (std::size_t i = cubes.casterFirst; i < cubes.casterFirst + cubes.casterCount; ++i)
        EXPECT_LE(std::abs(xz(i).x), 10.0f) << "instance " << i << " is in the sun's box";
    const engine::DrawBatch& spheres = list.Batches()[1];
    EXPECT_TRUE(spheres.blended);
    EXPECT_EQ(spheres.count, 1u);
    EXPECT_EQ(spheres.casterCount, 0u);
    // Counted as drawn, the culled ones too (the frame's objects, whatever it spends on them).
    EXPECT_EQ(list.ObjectCount(MeshKind::Cube), 5u);
    EXPECT_EQ(list.UnseenCount(), 3u);
}

TEST_F(RenderDrawListCullingTest, WithoutShadowsOrAKnownRadiusNothingCastsOrIsLeftOut) {
    scene.AddMesh("cube", {0, 0, -5}, {1, 1, 1}, {0, 1, 0, 1});
    scene.AddMesh("cube", {0, 0, 8}, {1, 1, 1}, {0, 0, 1, 1});
    culling.shadows = false;
    list.Build(*camera, engine::MeshRenderer::Enabled(scene.World()), {}, &culling);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].count, 1u) << "the one behind the camera casts no shadow";
    EXPECT_EQ(list.Batches()[0].casterCount, 0u);

    radius.clear();  // a mesh not measured yet is drawn wherever it is
    culling.shadows = true;
    list.Build(*camera, engine::MeshRenderer::Enabled(scene.World()), {}, &culling);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].count, 2u);
    EXPECT_EQ(list.Batches()[0].casterCount, 2u);
}

// Given a floor for the shadows, a caster in the sun's box is kept only while its shadow may
// fall in view: a cube high behind the camera shadows what it sees when the sun shines the
// way the camera looks, not when it shines back towards the camera or down the view's side.
TEST_F(RenderDrawListCullingTest, ACasterWhoseShadowMissesTheViewIsLeftOutOfTheMap) {
    struct Case {
        const char* name;
        Vector3 position, light;
        std::optional<float> floor;
        bool casts;
    };
    const Vector3 forward = glm::normalize(Vector3(0, -1, 1));
    const Vector3 back = glm::normalize(Vector3(0, -1, -1));
    const Vector3 sideways = glm::normalize(Vector3(-1, -1, 0));
    const Vector3 lowForward = glm::normalize(Vector3(0, -0.2f, 1));
    const Case cases[] = {
        {"in view", {0, 0, 8}, back, -1.0f, true},
        {"high behind, sun ahead", {0, 8, -3}, forward, -1.0f, true},
        {"high behind, sun behind", {0, 8, -3}, back, -1.0f, false},
        {"high behind, sun from the side", {0, 8, -3}, sideways, -1.0f, false},
        {"low behind, sun ahead: the shadow ends before the view",
         {0, 0, -5},
         forward,
         -1.0f,
         false},
        {"low behind, a low sun ahead: the long shadow reaches it",
         {0, 0, -5},
         lowForward,
         -1.0f,
         true},
        {"high behind, sun behind, no floor", {0, 8, -3}, back, std::nullopt, true},
        {"high behind, a sun at the horizon", {0, 8, -3}, {0, 0, -1}, -1.0f, true},
    };
    engine::MeshRenderer& cube = scene.AddMesh("cube", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cube.GetTransform().SetLocalPosition(c.position);
        culling.light = c.light;
        culling.shadowFloor = c.floor;
        list.Build(*camera, engine::MeshRenderer::Enabled(scene.World()), {}, &culling);
        const std::size_t casters = list.Batches().empty() ? 0 : list.Batches()[0].casterCount;
        EXPECT_EQ(casters, c.casts ? 1u : 0u);
    }
}

// A cube far off to the side is left out only once all of it is outside: its size counts.
TEST_F(RenderDrawListCullingTest, AnObjectIsLeftOutOnlyOnceAllOfItIsOutOfView) {
    struct Case {
        float x, scale;
        bool seen;
    };
    culling.shadows = false;
    engine::MeshRenderer& cube = scene.AddMesh("cube", {0, 0, 10}, {1, 1, 1}, {1, 1, 1, 1});
    // At z 10 a square view of 60 degrees reaches x = 5.77.
    for (const Case& c : {Case{5.0f, 1.0f, true}, Case{7.0f, 1.0f, false}, Case{7.0f, 4.0f, true},
                          Case{-7.0f, 1.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", scale " << c.scale);
        cube.GetTransform().SetLocalPosition({c.x, 0, 10});
        cube.GetTransform().SetLocalScale({c.scale, c.scale, c.scale});
        list.Build(*camera, engine::MeshRenderer::Enabled(scene.World()), {}, &culling);
        EXPECT_EQ(list.UnseenCount(), c.seen ? 0u : 1u);
        EXPECT_EQ(list.Batches().size(), c.seen ? 1u : 0u);
    }
}

// The shipped walker (ten parts) as a figure in front of the camera, for the cases of a model
// drawn whole or part by part.
class RenderDrawListFigureTest : public ::testing::Test {
protected:
    RenderDrawListFigureTest() {
        scene.World().GetServices().Emplace<engine::ModelLibrary>(
            std::filesystem::path(HS_SOURCE_ASSETS) / "models");
        camera = &scene.AddCamera({0, 1, -6}, {0, 1, 0}, {0, 0, 0, 1});
        engine::SceneObject& holder = scene.World().CreateObject("Walker", 0);
        figure = &holder.AddComponent<engine::ModelRenderer>();
        figure->model = "creatures/walker";
        figure->Awake();
    }
    void Build(const engine::DrawCulling* culling = nullptr) {
        list.Build(*camera, engine::MeshRenderer::Enabled(scene.World()), {}, culling,
                   engine::ModelRenderer::Enabled(scene.World()));
    }
    std::size_t FigureBatches() const {
        return static_cast<std::size_t>(
            std::count_if(list.Batches().begin(), list.Batches().end(),
                          [](const engine::DrawBatch& b) { return b.figure; }));
    }

    RenderScene scene;
    engine::Camera* camera = nullptr;
    engine::ModelRenderer* figure = nullptr;
    engine::DrawList list;
};

TEST_F(RenderDrawListFigureTest, AModelIsOneInstanceWhoseMatricesAreItsPartsUnlessAPartDiffers) {
    ASSERT_NE(figure->GetModel(), nullptr);
    ASSERT_TRUE(figure->FigureSlot().has_value());
    const std::size_t parts = figure->Parts().size();
    ASSERT_EQ(parts, 10u);
    // Posed, with the head flung off as a ragdoll would: the palette follows the node objects.
    figure->Pose(figure->Animation("walk"), 0.3f);
    engine::Transform* head = figure->Node("Head");
    ASSERT_NE(head, nullptr);
    head->SetPosition({2, 3, 1});
    Build();
    ASSERT_EQ(list.Batches().size(), 1u);
    const engine::DrawBatch& batch = list.Batches()[0];
    EXPECT_TRUE(batch.figure);
    EXPECT_EQ(batch.mesh, *figure->FigureSlot());
    EXPECT_EQ(batch.count, 1u);
    EXPECT_EQ(list.ModelObjectCount(), parts);
    ASSERT_EQ(list.Palette().size(), parts);
    const auto first = static_cast<std::size_t>(list.Instances()[batch.first].model[0].x);
    for (std::size_t i = 0; i < parts; ++i) {
        EXPECT_EQ(list.Palette()[first + i],
                  figure->Parts()[i].renderer->GetTransform().LocalToWorldMatrix())
            << "part " << i;
    }

    // Each way a part can stop looking like the rest sends the model back to part by part,
    // every other part still drawn.
    struct Case {
        const char* change;
        void (*apply)(engine::MeshRenderer& part);
        void (*undo)(engine::MeshRenderer& part);
        std::size_t drawnParts;
    };
    const Case cases[] = {
        {"recoloured",
         [](engine::MeshRenderer& p) {
             p.color = {1, 0, 0, 1};
         },
         [](engine::MeshRenderer& p) {
             p.color = {1, 1, 1, 1};
         },
         10},
        {"hidden", [](engine::MeshRenderer& p) { p.SetEnabled(false); },
         [](engine::MeshRenderer& p) { p.SetEnabled(true); }, 9},
        {"textured", [](engine::MeshRenderer& p) { p.texture = "ground/sand"; },
         [](engine::MeshRenderer& p) { p.texture.clear(); }, 10},
        {"given another mesh", [](engine::MeshRenderer& p) { p.mesh = "cube"; },
         [](engine::MeshRenderer& p) { p.mesh = "creatures/walker#Head"; }, 10},
        {"see-through",
         [](engine::MeshRenderer& p) {
             p.color = {1, 1, 1, 0.5f};
         },
         [](engine::MeshRenderer& p) {
             p.color = {1, 1, 1, 1};
         },
         10},
    };
    engine::MeshRenderer& part = *head->Object().GetComponent<engine::MeshRenderer>();
    ASSERT_EQ(part.color, engine::Color(1, 1, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply(part);
        Build();
        EXPECT_EQ(FigureBatches(), 0u);
        EXPECT_TRUE(list.Palette().empty());
        std::size_t drawn = 0;
        for (const engine::DrawBatch& b : list.Batches())
            drawn += b.count;
        EXPECT_EQ(drawn, c.drawnParts);
        c.undo(part);
        Build();
        EXPECT_EQ(FigureBatches(), 1u) << "drawn whole again once the part is put back";
    }

    // With its model renderer disabled the parts draw on their own.
    figure->SetEnabled(false);
    Build();
    EXPECT_EQ(FigureBatches(), 0u);
    EXPECT_EQ(list.ModelObjectCount(), parts);
}

TEST_F(RenderDrawListFigureTest, AFigureStaysInViewWhileAnyOfItsPartsIs) {
    std::vector<float> radius(engine::kMeshKindCount, 0.87f);
    const engine::ModelLibrary& models = *scene.World().GetServices().Find<engine::ModelLibrary>();
    for (std::size_t i = 0; i < models.ModelMeshCount(); ++i)
        radius.push_back(0.3f);
    engine::DrawCulling culling;
    culling.view = engine::Frustum(camera->ProjectionMatrix(1.0f) * camera->ViewMatrix());
    culling.meshRadius = &radius;
    // The walker stands behind the camera; its head has been flung in front of it.
    figure->GetTransform().SetPosition({0, 0, -20});
    Build(&culling);
    EXPECT_TRUE(list.Batches().empty());
    EXPECT_EQ(list.UnseenCount(), figure->Parts().size());
    figure->Node("Head")->SetPosition({0, 1, 4});
    Build(&culling);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].count, 1u);
    EXPECT_EQ(list.UnseenCount(), 0u);
}

}  // namespace
}  // namespace test
