// The navmesh a scene gets while it loads: its scenery read from the scene's data is what the
// live scene holds, whatever the boxes' placement, parents and bodies; a loaded scene's
// navigation uses that mesh without building one, off the main thread for an asynchronous load;
// scenery changed after the load is built afresh.

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/services.h"
#include "engine/runtime/engine.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_manager.h"
#include "packages/creature_ai/creature_scene.h"
#include "packages/creature_ai/nav_geometry.h"
#include "packages/creature_ai/navigation_world.h"
#include "packages/creature_ai/prepared_navigation.h"

namespace test {
namespace {

using creature_ai::NavGeometry;
using creature_ai::NavigationWorld;
using creature_ai::PreparedNavigation;
using engine::Vector3;

// Every way a box can be placed or kept out: a ground; a crate turned and scaled under a turned
// and moved parent, with its box offset; a trigger; boxes on a body and under one; boxes on an
// inactive object and under one.
constexpr const char* kScene = R"({"objects": [
  {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [40, 1, 40]},
   "components": [{"type": "BoxCollider"}]},
  {"id": "yard", "name": "Yard", "transform": {"position": [5, 0, -3], "rotation": [0, 30, 0], "scale": [2, 1, 1]}},
  {"id": "crate", "name": "Crate", "parent": "yard",
   "transform": {"position": [1, 1, 2], "rotation": [0, 45, 10], "scale": [1, 2, 0.5]},
   "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 3], "center": [0, 0.5, 0]}}]},
  {"id": "zone", "name": "Zone", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]},
  {"id": "cart", "name": "Cart", "transform": {"position": [-6, 1, 6]},
   "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "BoxCollider"}]},
  {"id": "wheel", "name": "Wheel", "parent": "cart", "components": [{"type": "BoxCollider"}]},
  {"id": "hidden", "name": "Hidden", "active": false, "components": [{"type": "BoxCollider"}]},
  {"id": "shelf", "name": "Shelf", "parent": "hidden", "components": [{"type": "BoxCollider"}]},
  {"id": "wall", "name": "Wall", "transform": {"position": [0, 1, 8], "scale": [10, 2, 1]},
   "components": [{"type": "BoxCollider"}]}
]})";

class PreparedNavigationTest : public CreatureTest {
protected:
    PreparedNavigationTest() {
        assetsDir = folder.Path();
        std::filesystem::create_directories(assetsDir / "scenes");
        std::ofstream(assetsDir / "build.json") << R"({"scenes": [
            {"name": "Yard", "file": "scenes/yard.json"},
            {"name": "Empty", "file": "scenes/empty.json"}]})";
        std::ofstream(assetsDir / "scenes" / "yard.json") << kScene;
        std::ofstream(assetsDir / "scenes" / "empty.json") << R"({"objects": [{"id": "a"}]})";
    }

    PreparedNavigation* Prepared() { return World().GetServices().Find<PreparedNavigation>(); }
    int SceneId() { return engine->Scenes().ActiveScene().id; }

    TempDir folder;
};

void ExpectSameVertices(const NavGeometry& a, const NavGeometry& b) {
    ASSERT_EQ(a.Vertices().size(), b.Vertices().size());
    for (std::size_t i = 0; i < a.Vertices().size(); ++i)
        EXPECT_NEAR(a.Vertices()[i], b.Vertices()[i], 1e-4f) << "coordinate " << i;
}

TEST_F(PreparedNavigationTest, TheDataGivesTheSceneryTheLiveSceneHolds) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Yard"));
    std::string error;
    const auto data = engine->Assets().LoadScene(0, error);
    ASSERT_NE(data, nullptr) << error;
    NavGeometry fromData, live;
    std::vector<std::string> leftOut;
    PreparedNavigation::CollectStaticBoxes(*data, fromData, leftOut);
    NavigationWorld::CollectStaticBoxes(World(), SceneId(), live);
    EXPECT_TRUE(leftOut.empty());
    EXPECT_EQ(fromData.TriangleCount(), 3u * 12u) << "the ground, the crate and the wall";
    ExpectSameVertices(fromData, live);
}

TEST_F(PreparedNavigationTest, ALoadedSceneWalksOnTheMeshBuiltWhileItLoaded) {
    // Immediate loads of a deterministic run build in the load step; other immediate loads on a
    // thread of their own, which the first creature waits for.
    enum class Load { Asynchronous, Immediate, ImmediateInTheBackground };
    for (const Load how : {Load::Asynchronous, Load::Immediate, Load::ImmediateInTheBackground}) {
        SCOPED_TRACE(static_cast<int>(how));
        ASSERT_TRUE(engine->Scenes().LoadNow("Empty"));
        engine->Scenes().SetDeterministic(how != Load::ImmediateInTheBackground);
        if (how == Load::Asynchronous) {
            auto load = engine->Scenes().LoadSceneAsync("Yard");
            Frames(3);
            ASSERT_TRUE(load->IsDone());
        } else {
            ASSERT_TRUE(engine->Scenes().LoadNow("Yard"));
        }
        ASSERT_NE(Prepared(), nullptr);
        EXPECT_TRUE(Prepared()->Has(SceneId())) << "ready before any creature asks";
        AddPlayer(Vector3(0.0f, 0.0f, 14.0f));
        creature_ai::CreatureAI& creature = AddCreature(Vector3(0.0f, 0.0f, 2.0f));
        Frames(1);
        engine->Scenes().SetDeterministic(true);
        ASSERT_GE(creature.Agent(), 0);
        auto& navigation = NavigationWorld::ForScene(World(), SceneId());
        EXPECT_TRUE(navigation.UsesPreparedMesh());
        EXPECT_FALSE(Prepared()->Has(SceneId())) << "handed over once";
        // The wall stands between them on that mesh too: the way goes round it.
        std::vector<Vector3> corners;
        ASSERT_TRUE(navigation.Mesh().FindPath(Vector3(0, 0, 2), Vector3(0, 0, 14), corners));
        EXPECT_GT(corners.size(), 2u);
    }
}

TEST_F(PreparedNavigationTest, ScenesWithoutSceneryOrChangedSinceTheLoadBuildTheirOwn) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Empty"));
    EXPECT_TRUE(Prepared() == nullptr || !Prepared()->Has(SceneId())) << "nothing to walk on";

    ASSERT_TRUE(engine->Scenes().LoadNow("Yard"));
    // The wall is moved out of the way before the first creature comes.
    Object("Wall")->transform.SetPosition(Vector3(0.0f, 1.0f, -15.0f));
    AddPlayer(Vector3(0.0f, 0.0f, 14.0f));
    AddCreature(Vector3(0.0f, 0.0f, 2.0f));
    Frames(1);
    auto& navigation = NavigationWorld::ForScene(World(), SceneId());
    EXPECT_FALSE(navigation.UsesPreparedMesh());
    std::vector<Vector3> corners;
    ASSERT_TRUE(navigation.Mesh().FindPath(Vector3(0, 0, 2), Vector3(0, 0, 14), corners));
    EXPECT_EQ(corners.size(), 2u) << "a straight way where the wall stood";
}

}  // namespace
}  // namespace test
