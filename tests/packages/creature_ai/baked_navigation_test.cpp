// A scene's baked navigation: a load takes the file baked beside the scene instead of building,
// a stale, broken or lying file is built again with a line naming the bake command, the file
// gives back exactly what was written, and the scenery hash follows what the data places.

#include <DetourNavMesh.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"
#include "packages/creature_ai/baked_navigation.h"
#include "packages/creature_ai/creature_scene.h"
#include "packages/creature_ai/nav_geometry.h"
#include "packages/creature_ai/navigation_world.h"
#include "packages/creature_ai/prepared_navigation.h"

namespace test {
namespace {

using creature_ai::BakedNavigation;
using creature_ai::NavGeometry;
using creature_ai::NavigationWorld;
using creature_ai::PreparedNavigation;
using engine::Vector3;

// A ground with a wall between the creature's start and the player's place, the wall under a
// moved parent so that its placement is the parent's too.
constexpr const char* kYard = R"({"objects": [
  {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [40, 1, 40]},
   "components": [{"type": "BoxCollider"}]},
  {"id": "fence", "name": "Fence", "transform": {"position": [0, 0, 4]}},
  {"id": "wall", "name": "Wall", "parent": "fence", "transform": {"position": [0, 1, 4], "scale": [10, 2, 1]},
   "components": [{"type": "BoxCollider"}]},
  {"id": "sign", "name": "Sign", "transform": {"position": [3, 0, 3]}}
]})";

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Recomputes the file's checksum after a test changed its bytes, so that only the change itself
// can make the reader refuse it.
void Reseal(std::string& bytes) {
    creature_ai::Fnv1a checksum;
    checksum.Add(bytes.data(), bytes.size() - sizeof(std::uint64_t));
    const std::uint64_t value = checksum.Value();
    std::memcpy(bytes.data() + bytes.size() - sizeof value, &value, sizeof value);
}

class BakedNavigationTest : public CreatureTest {
protected:
    BakedNavigationTest() {
        assetsDir = folder.Path();
        std::filesystem::create_directories(assetsDir / "scenes");
        std::ofstream(assetsDir / "build.json")
            << R"({"scenes": [{"name": "Yard", "file": "scenes/yard.json"}]})";
        std::ofstream(assetsDir / "scenes" / "yard.json") << kYard;
    }

    std::filesystem::path NavFile() const { return assetsDir / "scenes" / "yard.nav"; }

    std::shared_ptr<const engine::TemplateData> Data(const std::string& text) {
        std::string error;
        auto data = engine::ParseTemplate(text, (assetsDir / "scenes" / "yard.json").string(),
                                          "Yard", engine->Assets(), error);
        EXPECT_NE(data, nullptr) << error;
        return data;
    }
    std::uint64_t HashOf(const std::string& text) {
        const auto data = Data(text);
        if (!data) return 0;
        NavGeometry geometry;
        std::vector<std::string> leftOut;
        std::uint64_t boxes = 0;
        PreparedNavigation::CollectStaticBoxes(*data, geometry, leftOut, &boxes);
        return BakedNavigation::SceneryHash(boxes, PreparedNavigation::SettingsOf(*data));
    }
    // Bakes `geometry` as the yard's navigation, under the yard's own hash: what the tool does,
    // except that the scenery can be other than the scene's, to tell a read from a build.
    void Bake(const NavGeometry& geometry) {
        const auto built = PreparedNavigation::Build(geometry, {});
        ASSERT_TRUE(built->mesh && built->grid);
        std::string why;
        ASSERT_TRUE(BakedNavigation::Write(NavFile().string(), HashOf(kYard), *built->mesh,
                                           *built->grid, why))
            << why;
    }
    static NavGeometry GroundOnly() {
        NavGeometry geometry;
        geometry.AddBox(Vector3(0.0f, -0.5f, 0.0f), Vector3(20.0f, 0.5f, 20.0f));
        return geometry;
    }
    // The corners of the way from the creature's start to the player's place on the loaded
    // yard's navigation: 2 when it goes straight, more round the wall.
    std::size_t CornersOfTheWay(bool& prepared) {
        EXPECT_TRUE(engine->Scenes().LoadNow("Yard"));
        AddPlayer(Vector3(0.0f, 0.0f, 14.0f));
        AddCreature(Vector3(0.0f, 0.0f, 2.0f));
        Frames(1);
        auto& navigation = NavigationWorld::ForScene(World(), engine->Scenes().ActiveScene().id);
        prepared = navigation.UsesPreparedMesh();
        std::vector<Vector3> corners;
        EXPECT_TRUE(navigation.Mesh().FindPath(Vector3(0, 0, 2), Vector3(0, 0, 14), corners));
        return corners.size();
    }

    TempDir folder;
};

TEST_F(BakedNavigationTest, ALoadTakesTheBakedFileInsteadOfBuilding) {
    // Baked without the wall: a mesh the scene's own build could never give.
    Bake(GroundOnly());
    bool prepared = false;
    EXPECT_EQ(CornersOfTheWay(prepared), 2u) << "straight through where the wall stands";
    EXPECT_TRUE(prepared);
    EXPECT_FALSE(engine::Log::Contains(std::string(BakedNavigation::kBakeCommand)));
    EXPECT_TRUE(engine::Log::Contains("read from the scene's baked file"));
}

TEST_F(BakedNavigationTest, AStaleOrBrokenFileIsBuiltAgainAndSaysWhatToRun) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> spoil;  // null: no file at all
        const char* said;                         // in the log line; null: nothing said
    };
    const Case cases[] = {
        {"missing", nullptr, nullptr},
        {"stale", [](std::string& b) { b[8] ^= 1; }, "was baked from other scenery"},
        {"a byte changed", [](std::string& b) { b[b.size() / 2] ^= 0x40; }, "checksum"},
        {"cut short", [](std::string& b) { b.resize(b.size() - 100); }, "checksum"},
        {"not a baked file", [](std::string& b) { b = "{\"objects\": []}"; }, "not a baked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(NavFile());
        if (c.spoil) {
            Bake(GroundOnly());
            std::string bytes = ReadBytes(NavFile());
            c.spoil(bytes);
            WriteBytes(NavFile(), bytes);
        }
        engine::Log::ClearMemory();
        bool prepared = false;
        EXPECT_GT(CornersOfTheWay(prepared), 2u) << "built from the scene, round its wall";
        EXPECT_TRUE(prepared) << "still built while the scene loaded";
        EXPECT_TRUE(engine::Log::Contains("built while the scene loaded"));
        EXPECT_FALSE(engine::Log::Contains("read from the scene's baked file"));
        const std::string command(BakedNavigation::kBakeCommand);
        if (c.said) {
            EXPECT_EQ(engine::Log::Count(command), 1u);
            EXPECT_TRUE(engine::Log::Contains(c.said));
            EXPECT_TRUE(engine::Log::Contains(NavFile().string())) << "names the file";
        } else {
            EXPECT_FALSE(engine::Log::Contains(command));
        }
    }
}

TEST_F(BakedNavigationTest, TheFileGivesBackWhatWasWrittenAndRefusesWhatLies) {
    const auto built = PreparedNavigation::Build(GroundOnly(), {});
    ASSERT_TRUE(built->mesh && built->grid);
    constexpr std::uint64_t kHash = 0x1234;
    std::string why;
    ASSERT_TRUE(BakedNavigation::Write(NavFile().string(), kHash, *built->mesh, *built->grid, why));
    creature_ai::NavMesh mesh;
    creature_ai::WalkableGrid grid;
    ASSERT_EQ(BakedNavigation::Read(NavFile().string(), kHash, {}, mesh, grid, why),
              BakedNavigation::ReadResult::Read)
        << why;
    const auto written = built->mesh->TileData(), read = mesh.TileData();
    ASSERT_EQ(written.size(), read.size());
    EXPECT_EQ(std::memcmp(written.data(), read.data(), read.size()), 0);
    EXPECT_EQ(mesh.PolygonCount(), built->mesh->PolygonCount());
    ASSERT_EQ(grid.Width(), built->grid->Width());
    ASSERT_EQ(grid.Depth(), built->grid->Depth());
    EXPECT_EQ(grid.Origin(), built->grid->Origin());
    EXPECT_EQ(grid.CellSize(), built->grid->CellSize());
    EXPECT_EQ(grid.WalkableCount(), built->grid->WalkableCount());
    for (int cell = 0; cell < grid.CellCount(); ++cell) {
        ASSERT_EQ(grid.IsWalkable(cell), built->grid->IsWalkable(cell)) << "cell " << cell;
        if (grid.IsWalkable(cell)) {
            ASSERT_EQ(grid.Height(cell), built->grid->Height(cell)) << "cell " << cell;
        }
    }

    // Files whose checksum holds but whose insides lie: the reader must not hand them to Detour
    // or the grid.
    const std::string good = ReadBytes(NavFile());
    constexpr std::size_t kTileAt = 8 + 8 + 4;
    std::uint32_t tileSize = 0;
    std::memcpy(&tileSize, good.data() + 16, sizeof tileSize);
    dtMeshHeader header;
    std::memcpy(&header, good.data() + kTileAt, sizeof header);
    const std::size_t polysAt =
        kTileAt + ((sizeof(dtMeshHeader) + 3) & ~std::size_t{3}) + 12u * header.vertCount;
    const std::size_t gridAt = kTileAt + tileSize;
    const auto put = [](std::string& b, std::size_t at, auto value) {
        std::memcpy(b.data() + at, &value, sizeof value);
    };
    struct Lie {
        const char* name;
        std::function<void(std::string&)> tell;
    };
    const Lie lies[] = {
        {"one polygon more than the tile holds",
         [&](std::string& b) {
             put(b, kTileAt + offsetof(dtMeshHeader, polyCount), header.polyCount + 1);
         }},
        {"a polygon's corner past the vertices",
         [&](std::string& b) { put(b, polysAt + offsetof(dtPoly, verts), std::uint16_t{60000}); }},
        {"a neighbour past the polygons",
         [&](std::string& b) { put(b, polysAt + offsetof(dtPoly, neis), std::uint16_t{5000}); }},
        {"an older Detour",
         [&](std::string& b) {
             put(b, kTileAt + offsetof(dtMeshHeader, version), DT_NAVMESH_VERSION - 1);
         }},
        {"a tile longer than the file", [&](std::string& b) { put(b, 16, tileSize + 4096); }},
        {"a grid of no width", [&](std::string& b) { put(b, gridAt + 16, std::int32_t{0}); }},
        {"more cells than the grid",
         [&](std::string& b) {
             put(b, gridAt + 28, std::uint32_t{0x7fffffff});  // the first run's count
         }},
        {"a height that is not a number",
         [&](std::string& b) { put(b, gridAt + 28 + 5, std::numeric_limits<float>::quiet_NaN()); }},
    };
    for (const Lie& lie : lies) {
        SCOPED_TRACE(lie.name);
        std::string bytes = good;
        lie.tell(bytes);
        Reseal(bytes);
        WriteBytes(NavFile(), bytes);
        why.clear();
        EXPECT_EQ(BakedNavigation::Read(NavFile().string(), kHash, {}, mesh, grid, why),
                  BakedNavigation::ReadResult::Broken);
        EXPECT_NE(why.find(NavFile().string()), std::string::npos) << why;
    }
}

TEST_F(BakedNavigationTest, TheSceneryHashFollowsThePlacementOfStaticBoxesAsWritten) {
    const auto edit = [](std::string from, std::string to) {
        std::string text = kYard;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Change {
        std::string text;
        bool stale;
    };
    const std::uint64_t before = HashOf(kYard);
    const Change changes[] = {
        {edit("[0, 1, 4], \"scale\"", "[0, 1, 5], \"scale\""), true},    // the wall moved
        {edit("[0, 0, 4]}}", "[0, 0, 4.5]}}"), true},                    // its parent moved
        {edit("\"scale\": [10, 2, 1]", "\"scale\": [10, 3, 1]"), true},  // scaled
        {edit("\"Wall\", \"parent\"", "\"Wall\", \"active\": false, \"parent\""), true},
        {edit("[3, 0, 3]", "[3, 0, 9]"), false},  // no collider on it
        {edit("\"Sign\"", "\"Board\""), false},   // only renamed
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.text);
        EXPECT_EQ(HashOf(change.text) != before, change.stale);
    }
}

}  // namespace
}  // namespace test
