#include "packages/creature_ai/prepared_navigation.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include <fmt/format.h>

#include "engine/core/field_codec.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_preparation.h"
#include "packages/creature_ai/baked_navigation.h"
#include "packages/creature_ai/nav_geometry.h"

namespace creature_ai {

namespace {

// A box as the data places it: its own centre and size and the position, rotation and scale of
// its object and of every object above it, as parsed from the file, so that the hash is the same
// whatever a build's floating point makes of them afterwards.
void HashBox(const engine::TemplateData& scene, std::size_t object, const engine::Vector3& center,
             const engine::Vector3& size, Fnv1a& hash) {
    hash.Add(center);
    hash.Add(size);
    for (int i = static_cast<int>(object); i >= 0;) {
        const engine::ObjectData& o = scene.objects[static_cast<std::size_t>(i)];
        hash.Add(o.position);
        hash.Add(o.rotation);
        hash.Add(o.scale);
        i = o.parent >= 0 && o.parent < i ? o.parent : -1;
    }
    hash.Add(std::int32_t{-1});  // the end of the chain
}

bool IsType(const engine::ComponentData& component, std::string_view name) {
    return component.type != nullptr && component.type->name == name;
}

// The field's value in the data, left as it is when the data does not set it. The data was
// checked when it was read, so a value that does not parse here cannot happen; it is skipped.
void Read(const engine::ComponentData& component, std::string_view name, float& out) {
    for (const auto& field : component.fields) {
        std::string error;
        if (field.name == name) engine::detail::ReadFloat(field.value, out, error);
    }
}
void Read(const engine::ComponentData& component, std::string_view name, bool& out) {
    for (const auto& field : component.fields) {
        std::string error;
        if (field.name == name) engine::detail::ReadBool(field.value, out, error);
    }
}
void Read(const engine::ComponentData& component, std::string_view name, engine::Vector3& out) {
    for (const auto& field : component.fields) {
        std::string error;
        float v[3];
        if (field.name == name && engine::detail::ReadFloats(field.value, v, 3, error)) {
            out = {v[0], v[1], v[2]};
        }
    }
}

// The scene's baked navigation when it matches the scenery `geometry` (whose data hashed to
// `sceneryHash`); null, with `stale` saying why when there was a file, when it must be built.
std::shared_ptr<PreparedNavMesh> ReadBaked(const engine::TemplateData& scene,
                                           const NavGeometry& geometry,
                                           const NavMeshSettings& settings,
                                           std::uint64_t sceneryHash, std::string& stale) {
    auto prepared = std::make_shared<PreparedNavMesh>();
    prepared->settings = settings;
    prepared->mesh = std::make_unique<NavMesh>();
    prepared->grid = std::make_unique<WalkableGrid>();
    std::string why;
    switch (BakedNavigation::Read(BakedNavigation::PathFor(scene.file), sceneryHash, settings,
                                  *prepared->mesh, *prepared->grid, why)) {
        case BakedNavigation::ReadResult::Read:
            prepared->vertices = geometry.Vertices();
            prepared->baked = true;
            return prepared;
        case BakedNavigation::ReadResult::Missing:
            return nullptr;
        case BakedNavigation::ReadResult::Stale:
        case BakedNavigation::ReadResult::Broken:
            break;
    }
    stale = fmt::format(
        "navigation: {}; the navmesh is built as the scene loads instead (run `{}` to bake it "
        "again)",
        why, BakedNavigation::kBakeCommand);
    return nullptr;
}

// What a scene leaves for its activation: its navmesh, read from the file baked beside the scene
// when that matches its scenery, else built here (on the loading thread, or in a deterministic
// run's load step), or for an immediate load on a thread of its own.
engine::SceneFinish PrepareNavigation(const engine::TemplateData& scene, bool mayLeaveWorkRunning) {
    auto geometry = std::make_shared<NavGeometry>();
    auto leftOut = std::make_shared<std::vector<std::string>>();
    std::uint64_t boxesHash = 0;
    PreparedNavigation::CollectStaticBoxes(scene, *geometry, *leftOut, &boxesHash);
    if (geometry->Empty()) return {};  // menus and the like: nothing to walk on
    const NavMeshSettings settings = PreparedNavigation::SettingsOf(scene);
    std::string stale;
    std::shared_ptr<PreparedNavMesh> baked = ReadBaked(
        scene, *geometry, settings, BakedNavigation::SceneryHash(boxesHash, settings), stale);
    if (!stale.empty()) leftOut->push_back(std::move(stale));
    std::shared_future<std::shared_ptr<PreparedNavMesh>> prepared;
    if (baked || !mayLeaveWorkRunning) {
        std::promise<std::shared_ptr<PreparedNavMesh>> done;
        done.set_value(baked ? std::move(baked) : PreparedNavigation::Build(*geometry, settings));
        prepared = done.get_future().share();
    } else {
        prepared = std::async(std::launch::async, [geometry, settings] {
                       return PreparedNavigation::Build(*geometry, settings);
                   }).share();
    }
    return [prepared, leftOut](engine::World& world, int sceneId) {
        for (const std::string& line : *leftOut)
            engine::Log::Warning(line);
        world.GetServices().FindOrEmplace<PreparedNavigation>().Put(sceneId, prepared);
    };
}

}  // namespace

std::shared_ptr<PreparedNavMesh> PreparedNavigation::Build(const NavGeometry& geometry,
                                                           const NavMeshSettings& settings) {
    auto prepared = std::make_shared<PreparedNavMesh>();
    prepared->settings = settings;
    prepared->vertices = geometry.Vertices();
    prepared->mesh = std::make_unique<NavMesh>();
    if (!prepared->mesh->Build(geometry, settings)) {
        prepared->mesh.reset();
        return prepared;
    }
    engine::Vector3 low, high;
    geometry.Bounds(low, high);
    prepared->grid = std::make_unique<WalkableGrid>();
    prepared->grid->Build(*prepared->mesh, low, high);
    return prepared;
}

void PreparedNavigation::Put(int sceneId,
                             std::shared_future<std::shared_ptr<PreparedNavMesh>> prepared) {
    sceneId_ = sceneId;
    prepared_ = std::move(prepared);
}

std::shared_ptr<PreparedNavMesh> PreparedNavigation::Take(int sceneId,
                                                          const NavMeshSettings& settings,
                                                          const NavGeometry& geometry) {
    if (sceneId_ != sceneId || !prepared_.valid()) return nullptr;
    const std::shared_ptr<PreparedNavMesh> prepared = prepared_.get();
    prepared_ = {};
    if (!prepared || !prepared->mesh) return nullptr;
    constexpr float kSamePlace = 1e-3f;
    const std::vector<float>& now = geometry.Vertices();
    bool sameScenery = now.size() == prepared->vertices.size();
    for (std::size_t i = 0; sameScenery && i < now.size(); ++i)
        sameScenery = std::abs(now[i] - prepared->vertices[i]) <= kSamePlace;
    const NavMeshSettings& built = prepared->settings;
    const bool same =
        built.agentRadius == settings.agentRadius && built.agentHeight == settings.agentHeight &&
        built.maxClimb == settings.maxClimb && built.maxSlopeDegrees == settings.maxSlopeDegrees &&
        built.cellSize == settings.cellSize && built.cellHeight == settings.cellHeight;
    return same && sameScenery ? prepared : nullptr;
}

void PreparedNavigation::CollectStaticBoxes(const engine::TemplateData& scene,
                                            NavGeometry& geometry,
                                            std::vector<std::string>& leftOut,
                                            std::uint64_t* boxesHash) {
    // Parents come before their children, so one pass knows each object's parent already.
    const std::size_t count = scene.objects.size();
    std::vector<glm::mat4> toWorld(count);
    std::vector<char> active(count), moving(count);
    for (std::size_t i = 0; i < count; ++i) {
        const engine::ObjectData& o = scene.objects[i];
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), o.position) *
                                glm::mat4_cast(engine::QuaternionFromEuler(o.rotation)) *
                                glm::scale(glm::mat4(1.0f), o.scale);
        bool hasBody = false;
        for (const auto& component : o.components)
            hasBody = hasBody || IsType(component, "Rigidbody");
        const bool hasParent = o.parent >= 0 && static_cast<std::size_t>(o.parent) < i;
        const auto parent = static_cast<std::size_t>(o.parent);
        toWorld[i] = hasParent ? toWorld[parent] * local : local;
        active[i] = o.active && (!hasParent || active[parent]);
        moving[i] = hasBody || (hasParent && moving[parent]);
    }
    Fnv1a hash;
    for (std::size_t i = 0; i < count; ++i) {
        if (!active[i] || moving[i]) continue;
        const engine::ObjectData& o = scene.objects[i];
        for (const auto& component : o.components) {
            if (!IsType(component, "BoxCollider")) continue;
            bool trigger = false;
            engine::Vector3 size{1.0f}, center{0.0f};
            Read(component, "isTrigger", trigger);
            Read(component, "size", size);
            Read(component, "center", center);
            if (trigger) continue;
            if (boxesHash) HashBox(scene, i, center, size, hash);
            if (!geometry.AddBox(glm::translate(toWorld[i], center), size * 0.5f)) {
                leftOut.push_back(fmt::format(
                    "navigation: {}: the box collider of \"{}\" (size {} {} {}, local scale {} {} "
                    "{}) reaches beyond {} m or is not a number; it is left out of the navmesh",
                    scene.file, o.name, size.x, size.y, size.z, o.scale.x, o.scale.y, o.scale.z,
                    NavGeometry::kMaxCoordinate));
            }
        }
    }
    if (boxesHash) *boxesHash = hash.Value();
}

NavMeshSettings PreparedNavigation::SettingsOf(const engine::TemplateData& scene) {
    // NavigationWorld's fields start from the same defaults.
    NavMeshSettings settings;
    for (const engine::ObjectData& o : scene.objects) {
        for (const auto& component : o.components) {
            if (!IsType(component, "NavigationWorld")) continue;
            Read(component, "agentRadius", settings.agentRadius);
            Read(component, "agentHeight", settings.agentHeight);
            Read(component, "maxClimb", settings.maxClimb);
            Read(component, "maxSlope", settings.maxSlopeDegrees);
            Read(component, "cellSize", settings.cellSize);
            return settings;
        }
    }
    return settings;
}

HS_REGISTER_SCENE_PREPARER(Navigation, PrepareNavigation);

}  // namespace creature_ai
