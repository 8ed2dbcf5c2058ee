// The shipped maps share their interface: each holds one instance of the prefab
// ui/level_interface and no interface of its own, both build the same interface, and every
// field of the level controller that names a piece of it finds it. Each map's navmesh is built
// while it loads, from the scenery its data gives, which is the scenery the live map holds.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/engine_fixture.h"
#include "engine/core/registry.h"
#include "engine/runtime/services_all.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/scene_data.h"
#include "game/level/in_gamelevle_green.h"
#include "packages/creature_ai/nav_geometry.h"
#include "packages/creature_ai/navigation_world.h"
#include "packages/creature_ai/prepared_navigation.h"

namespace {

class ShippedMapsTest : public test::EngineTest {
protected:
    ShippedMapsTest() { assetsDir = HS_SOURCE_ASSETS; }

    // Every object below the map's Canvas, as "path: Type, Type".
    std::set<std::string> Interface() {
        std::set<std::string> out;
        for (const auto& owned : World().Objects()) {
            const engine::SceneObject& o = *owned;
            if (!World().Resolve(o.Id()) || o.Path().rfind("Canvas", 0) != 0) continue;
            std::string line = o.Path() + ":";
            for (const auto& c : o.Components())
                line += " " + std::string(c->TypeName());
            out.insert(line);
        }
        return out;
    }
};

TEST_F(ShippedMapsTest, BothMapsBuildTheOneSharedInterfaceAndTheirControllerFindsItsPieces) {
    std::set<std::string> interfaces[2];
    const char* maps[] = {"Level Dry", "Level Snow"};
    const char* files[] = {"scenes/level_dry.json", "scenes/level_snow.json"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(maps[i]);
        // In the file: one instance of the shared prefab, and no canvas of the map's own.
        std::ifstream in(std::filesystem::path(HS_SOURCE_ASSETS) / files[i]);
        const nlohmann::json scene = nlohmann::json::parse(in);
        int instances = 0;
        for (const auto& o : scene["objects"]) {
            if (o.value("prefab", "") == "ui/level_interface") ++instances;
            for (const auto& c : o.value("components", nlohmann::json::array())) {
                EXPECT_NE(c["type"], "Canvas") << "the map declares an interface of its own";
            }
        }
        EXPECT_EQ(instances, 1);

        ASSERT_TRUE(engine->Scenes().LoadNow(maps[i]));
        interfaces[i] = Interface();
        EXPECT_GT(interfaces[i].size(), 40u);
        auto* level = World().FindComponent<game::InGamelevleGreen>();
        ASSERT_NE(level, nullptr);
        // Every reference field of the controller finds its object, under the Canvas.
        for (const engine::FieldInfo& field : level->Type()->fields) {
            if (!field.referenced || field.name == "palyerh" || field.name == "targetPos") continue;
            const std::size_t count = field.size ? field.size(level) : 1;
            for (std::size_t e = 0; e < count; ++e) {
                const engine::SceneObject* o = field.referenced(
                    level, field.size ? std::optional<std::size_t>(e) : std::nullopt);
                ASSERT_NE(o, nullptr) << field.name;
                EXPECT_EQ(o->Path().rfind("Canvas/", 0), 0u)
                    << field.name << " names " << o->Path();
            }
        }
    }
    EXPECT_EQ(interfaces[0], interfaces[1]);
}

TEST_F(ShippedMapsTest, BothMapsLoadWithTheirNavMeshBuiltFromTheSceneryTheyHold) {
    for (const char* map : {"Level Dry", "Level Snow"}) {
        SCOPED_TRACE(map);
        auto load = engine->Scenes().LoadSceneAsync(map);
        Frames(2);
        ASSERT_TRUE(load->IsDone());
        const int sceneId = engine->Scenes().ActiveScene().id;
        std::string error;
        const auto data =
            engine->Assets().LoadScene(engine->Scenes().ActiveScene().buildIndex, error);
        ASSERT_NE(data, nullptr) << error;
        creature_ai::NavGeometry fromData, live;
        std::vector<std::string> leftOut;
        creature_ai::PreparedNavigation::CollectStaticBoxes(*data, fromData, leftOut);
        creature_ai::NavigationWorld::CollectStaticBoxes(World(), sceneId, live);
        EXPECT_TRUE(leftOut.empty());
        EXPECT_GE(fromData.TriangleCount(), 12u * 5u) << "the ground and the obstacles";
        ASSERT_EQ(fromData.Vertices().size(), live.Vertices().size());
        for (std::size_t i = 0; i < live.Vertices().size(); ++i)
            ASSERT_NEAR(fromData.Vertices()[i], live.Vertices()[i], 1e-4f) << "coordinate " << i;
        auto& navigation = creature_ai::NavigationWorld::ForScene(World(), sceneId);
        ASSERT_TRUE(navigation.EnsureBuilt());
        EXPECT_TRUE(navigation.UsesPreparedMesh());
    }
}

}  // namespace
