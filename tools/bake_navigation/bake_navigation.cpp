// Bakes the navigation of every scene of the build list that has scenery to walk on: its navmesh
// and walkable grid, built exactly as a load builds them, written beside the scene
// (scenes/level_dry.json -> scenes/level_dry.nav; packages/creature_ai/baked_navigation.h). With
// --check it builds nothing and says whether each baked file was baked from the scenery its
// scene has now (a test runs it so); that compares hashes of the scene data, never meshes, so it
// gives the same answer in every build.
//
//   hs_bake_navigation ASSETS_DIR            bake every level (what `make bake-navigation` runs)
//   hs_bake_navigation --check ASSETS_DIR    exit 1, naming each file that is stale or missing

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/asset_store.h"
#include "engine/scene/scene_data.h"
#include "packages/creature_ai/baked_navigation.h"
#include "packages/creature_ai/nav_geometry.h"
#include "packages/creature_ai/prepared_navigation.h"

namespace {

using creature_ai::BakedNavigation;

constexpr int kExitDone = 0;
constexpr int kExitStale = 1;
constexpr int kExitBadUse = 2;

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: hs_bake_navigation [--check] ASSETS_DIR\n");
        return kExitBadUse;
    }
    engine::AssetStore assets{std::filesystem::path(argv[argc - 1])};
    std::string error;
    if (!assets.LoadBuildList(error)) {
        std::fprintf(stderr, "hs_bake_navigation: %s\n", error.c_str());
        return kExitBadUse;
    }
    int stale = 0, written = 0;
    for (std::size_t i = 0; i < assets.BuildList().size(); ++i) {
        const auto scene = assets.LoadScene(static_cast<int>(i), error);
        if (!scene) {
            std::fprintf(stderr, "hs_bake_navigation: %s\n", error.c_str());
            return kExitBadUse;
        }
        creature_ai::NavGeometry geometry;
        std::vector<std::string> leftOut;
        std::uint64_t boxesHash = 0;
        creature_ai::PreparedNavigation::CollectStaticBoxes(*scene, geometry, leftOut, &boxesHash);
        if (geometry.Empty()) continue;  // nothing to walk on
        for (const std::string& line : leftOut)
            std::fprintf(stderr, "%s\n", line.c_str());
        const creature_ai::NavMeshSettings settings =
            creature_ai::PreparedNavigation::SettingsOf(*scene);
        const std::uint64_t hash = BakedNavigation::SceneryHash(boxesHash, settings);
        const std::string path = BakedNavigation::PathFor(scene->file);
        if (check) {
            creature_ai::NavMesh mesh;
            creature_ai::WalkableGrid grid;
            std::string why;
            switch (BakedNavigation::Read(path, hash, settings, mesh, grid, why)) {
                case BakedNavigation::ReadResult::Read:
                    continue;
                case BakedNavigation::ReadResult::Missing:
                    why = fmt::format("{} is missing", path);
                    break;
                case BakedNavigation::ReadResult::Stale:
                case BakedNavigation::ReadResult::Broken:
                    break;
            }
            std::fprintf(stderr, "%s: run %.*s\n", why.c_str(),
                         static_cast<int>(BakedNavigation::kBakeCommand.size()),
                         BakedNavigation::kBakeCommand.data());
            ++stale;
            continue;
        }
        const auto built = creature_ai::PreparedNavigation::Build(geometry, settings);
        std::string why;
        if (!built->mesh || !built->grid ||
            !BakedNavigation::Write(path, hash, *built->mesh, *built->grid, why)) {
            std::fprintf(stderr, "hs_bake_navigation: \"%s\": %s\n", scene->name.c_str(),
                         why.empty() ? "nothing in it can be walked on" : why.c_str());
            return kExitStale;
        }
        std::printf("%s: %d polygons, %d walkable cells, %ju bytes\n", path.c_str(),
                    built->mesh->PolygonCount(), built->grid->WalkableCount(),
                    static_cast<std::uintmax_t>(std::filesystem::file_size(path)));
        ++written;
    }
    if (!check) std::printf("%d scenes baked\n", written);
    return stale == 0 ? kExitDone : kExitStale;
}
