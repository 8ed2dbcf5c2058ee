// The shipped maps' scenery: every prop, obstacle and wall shows a mesh its model has; what the
// car hits is no larger than what the player sees (and too tall to drive onto), and an obstacle
// or a wall is seen as large as it is hard; the copies of one prop draw in one instanced batch; and
// the solid props leave the creatures a way to the car from every spawn point and from beside each
// prop in the open.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_library.h"
#include "engine/runtime/services_all.h"
#include "packages/creature_ai/nav_mesh.h"
#include "packages/creature_ai/navigation_world.h"

namespace {

const char* const kMaps[] = {"Level Dry", "Level Snow"};

class MapSceneryTest : public test::EngineTest {
protected:
    MapSceneryTest() { assetsDir = HS_SOURCE_ASSETS; }

    struct Bounds {
        engine::Vector3 low{1e9f}, high{-1e9f};
    };
    // The box round the mesh of a "MODEL#NODE" name, in the node's frame; false when the model
    // or the node has none.
    bool MeshBounds(const std::string& name, Bounds& out) {
        const std::size_t hash = name.find('#');
        if (hash == std::string::npos) return false;
        const engine::Model* model = engine::ModelLibrary::Of(World()).Get(name.substr(0, hash));
        if (model == nullptr) return false;
        const int node = model->FindNode(name.substr(hash + 1));
        if (node < 0 || model->nodes[static_cast<std::size_t>(node)].mesh < 0) return false;
        const auto mesh =
            static_cast<std::size_t>(model->nodes[static_cast<std::size_t>(node)].mesh);
        for (const engine::MeshVertex& v : model->meshes[mesh].data.vertices) {
            out.low = glm::min(out.low, v.position);
            out.high = glm::max(out.high, v.position);
        }
        return true;
    }
};

TEST_F(MapSceneryTest, WhatTheCarHitsIsWhatThePlayerSees) {
    for (const char* map : kMaps) {
        SCOPED_TRACE(map);
        ASSERT_TRUE(engine->Scenes().LoadNow(map));
        Frames(1);
        int solid = 0, modelled = 0;
        for (const auto& owned : World().Objects()) {
            const engine::SceneObject& o = *owned;
            const auto* renderer = o.GetComponent<engine::MeshRenderer>();
            if (renderer == nullptr || renderer->mesh.find('#') == std::string::npos) continue;
            SCOPED_TRACE(o.Path() + " shows " + renderer->mesh);
            ++modelled;
            Bounds seen;
            ASSERT_TRUE(MeshBounds(renderer->mesh, seen)) << "no such mesh";
            ASSERT_TRUE(renderer->Slot().has_value());
            const auto* box = o.GetComponent<engine::BoxCollider>();
            if (box == nullptr) continue;
            ++solid;
            EXPECT_EQ(o.transform.LocalScale(), engine::Vector3(1.0f))
                << "the mesh is made to size: scaling would stretch it off its collider";
            const engine::Vector3 low = box->center - 0.5f * box->size;
            const engine::Vector3 high = box->center + 0.5f * box->size;
            // No invisible wall: the collider stays inside what is drawn (a hand's breadth of
            // slack for the rough stones), and it stands on the ground as the mesh does.
            constexpr float kSlack = 0.15f;
            for (int axis : {0, 2}) {
                EXPECT_GE(low[axis], seen.low[axis] - kSlack) << "axis " << axis;
                EXPECT_LE(high[axis], seen.high[axis] + kSlack) << "axis " << axis;
            }
            EXPECT_NEAR(low.y, seen.low.y, 0.05f);
            // However low the prop, a car meets the side of its collider rather than riding up
            // onto its top and over.
            EXPECT_GE(box->size.y, 1.5f);
            // The obstacles and the walls are their colliders' boxes made to look like something:
            // nothing of them stands out far past what stops the car.
            const bool block = renderer->mesh.rfind("props/obstacles#", 0) == 0 ||
                               renderer->mesh.rfind("props/walls#", 0) == 0;
            if (!block) continue;
            for (int axis : {0, 2}) {
                EXPECT_LE(low[axis] - seen.low[axis], 0.4f) << "axis " << axis;
                EXPECT_LE(seen.high[axis] - high[axis], 0.4f) << "axis " << axis;
            }
            EXPECT_GE(seen.high.y, high.y - 0.05f);
        }
        EXPECT_GT(solid, 8 + 4) << "the walls, the obstacles and the props in the way";
        EXPECT_GT(modelled, solid) << "props beyond the walls, only seen";
    }
}

TEST_F(MapSceneryTest, TheCopiesOfOnePropDrawInOneBatch) {
    for (const char* map : kMaps) {
        SCOPED_TRACE(map);
        ASSERT_TRUE(engine->Scenes().LoadNow(map));
        Frames(1);
        // Opaque renderers by the mesh they draw; the creatures and the car are in it too.
        std::map<engine::MeshSlot, std::size_t> copies;
        const std::vector<engine::MeshRenderer*>& renderers =
            engine::MeshRenderer::Enabled(World());
        for (const engine::MeshRenderer* r : renderers) {
            const auto slot = r->Slot();
            if (slot && !r->IsBlended() && !r->Texture()) ++copies[*slot];
        }
        const engine::Camera* camera = engine::Camera::Main(World());
        ASSERT_NE(camera, nullptr);
        engine::DrawList list;
        list.Build(*camera, renderers);
        std::map<engine::MeshSlot, int> batches;
        for (const engine::DrawBatch& batch : list.Batches()) {
            if (batch.blended || batch.texture >= 0) continue;
            ++batches[batch.mesh];
            EXPECT_EQ(batch.count, copies[batch.mesh]);
        }
        std::size_t shared = 0;
        for (const auto& [mesh, count] : copies) {
            EXPECT_EQ(batches[mesh], 1);
            if (count >= 5) ++shared;
        }
        EXPECT_GE(shared, 4u) << "props used again and again";
    }
}

TEST_F(MapSceneryTest, CreaturesReachTheCarFromEverySpawnPointAndFromBesideEveryProp) {
    for (const char* map : kMaps) {
        SCOPED_TRACE(map);
        ASSERT_TRUE(engine->Scenes().LoadNow(map));
        Frames(1);
        auto& navigation =
            creature_ai::NavigationWorld::ForScene(World(), engine->Scenes().ActiveScene().id);
        ASSERT_TRUE(navigation.EnsureBuilt());
        const engine::SceneObject* car = World().Find("PlayerSpawn");
        ASSERT_NE(car, nullptr);
        const engine::Vector3 goal = car->transform.Position();
        std::vector<engine::Vector3> starts;
        for (const auto& owned : World().Objects()) {
            const engine::SceneObject& o = *owned;
            if (o.Name().rfind("SpawnPoint", 0) == 0) starts.push_back(o.transform.Position());
            const engine::Transform* parent = o.transform.Parent();
            if (parent == nullptr || parent->Object().Name() != "Props") continue;
            // A creature coming round the prop on any side.
            const engine::Vector3 at = o.transform.Position();
            for (const engine::Vector3 side :
                 {engine::kRight, -engine::kRight, engine::kForward, -engine::kForward})
                starts.push_back(at + 3.0f * side);
        }
        EXPECT_EQ(starts.size(), 12u + 4u * 9u) << "twelve spawn points and nine props";
        std::vector<engine::Vector3> corners;
        for (const engine::Vector3& start : starts) {
            SCOPED_TRACE(::testing::Message() << "from " << start.x << " " << start.z);
            ASSERT_TRUE(navigation.Mesh().FindPath(start, goal, corners));
            const engine::Vector3 end = corners.back();
            EXPECT_LT(std::hypot(end.x - goal.x, end.z - goal.z), 1.0f) << "stopped short";
        }
    }
}

}  // namespace
