#include "packages/creature_ai/navigation_world.h"

#include <glm/gtc/matrix_transform.hpp>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "packages/creature_ai/prepared_navigation.h"

namespace creature_ai {

namespace {

// A collider moves with the nearest enabled Rigidbody up its hierarchy; with none it is
// scenery, as the physics world sees it.
bool HasRigidbodyAbove(const engine::SceneObject& object) {
    for (const engine::Transform* t = &object.transform; t; t = t->Parent()) {
        const auto* body = t->Object().GetComponent<engine::Rigidbody>();
        if (body && body->Enabled()) return true;
    }
    return false;
}

}  // namespace

NavigationWorld& NavigationWorld::ForScene(engine::World& world, int sceneId) {
    for (const auto& owned : world.Objects()) {
        const engine::SceneObject& object = *owned;
        if (object.SceneId() != sceneId || !world.Resolve(object.Id())) continue;
        if (auto* navigation = object.GetComponent<NavigationWorld>()) {
            if (world.ResolveComponent(navigation->Id())) return *navigation;
        }
    }
    engine::SceneObject& holder = world.CreateObject("NavigationWorld", sceneId);
    return holder.AddComponent<NavigationWorld>();
}

void NavigationWorld::CollectStaticBoxes(const engine::World& world, int sceneId,
                                         NavGeometry& geometry) {
    for (const auto& owned : world.Objects()) {
        const engine::SceneObject& object = *owned;
        if (object.SceneId() != sceneId || !world.Resolve(object.Id())) continue;
        if (!object.ActiveInHierarchy()) continue;
        bool bodyChecked = false, hasBody = false;
        for (const auto& component : object.Components()) {
            const auto* box = dynamic_cast<const engine::BoxCollider*>(component.get());
            if (!box || !box->Enabled() || box->IsTrigger()) continue;
            if (!world.ResolveComponent(box->Id())) continue;
            if (!bodyChecked) {
                hasBody = HasRigidbodyAbove(object);
                bodyChecked = true;
            }
            if (hasBody) break;
            const glm::mat4 boxToWorld =
                glm::translate(object.transform.LocalToWorldMatrix(), box->center);
            if (!geometry.AddBox(boxToWorld, box->size * 0.5f)) {
                engine::Log::Warning(fmt::format(
                    "navigation: the box collider of \"{}\" (size {} {} {}, local scale {} {} "
                    "{}) reaches beyond {} m or is not a number; it is left out of the navmesh",
                    object.Name(), box->size.x, box->size.y, box->size.z,
                    object.transform.LocalScale().x, object.transform.LocalScale().y,
                    object.transform.LocalScale().z, NavGeometry::kMaxCoordinate));
            }
        }
    }
}

NavMeshSettings NavigationWorld::Settings() const {
    return {.agentRadius = agentRadius,
            .agentHeight = agentHeight,
            .maxClimb = maxClimb,
            .maxSlopeDegrees = maxSlope,
            .cellSize = cellSize};
}

bool NavigationWorld::EnsureBuilt() {
    if (buildTried_) return HasNavMesh();
    buildTried_ = true;
    NavGeometry geometry;
    CollectStaticBoxes(GetObject().GetWorld(), GetObject().SceneId(), geometry);
    const NavMeshSettings settings = Settings();
    PreparedNavigation* preparations = WorldServices().Find<PreparedNavigation>();
    std::unique_ptr<NavMesh> ready =
        preparations ? preparations->Take(GetObject().SceneId(), settings, geometry) : nullptr;
    if (ready) {
        mesh_ = std::move(ready);
        prepared_ = true;
    } else if (!mesh_->Build(geometry, settings)) {
        engine::Log::Warning(
            "navigation: no navmesh for this scene; creatures walk straight at the player");
        return false;
    }
    if (!crowd_.Init(*mesh_, maxAgents, agentRadius)) return false;
    followers_.assign(static_cast<std::size_t>(maxAgents), {});
    engine::Log::Info(fmt::format("navigation: navmesh of {} polygons from {} static boxes{}",
                                  mesh_->PolygonCount(), geometry.TriangleCount() / 12,
                                  prepared_ ? ", built while the scene loaded" : ""));
    return true;
}

int NavigationWorld::AddAgent(engine::SceneObject& object, AgentDef def) {
    if (!EnsureBuilt()) return -1;
    def.radius = agentRadius;
    def.height = agentHeight;
    const int agent = crowd_.Add(object.transform.Position(), def);
    if (agent < 0) {
        if (crowd_.ActiveCount() >= crowd_.MaxAgents()) {
            engine::Log::Warning(fmt::format(
                "navigation: the crowd is full ({} agents); \"{}\" walks straight at the player",
                crowd_.MaxAgents(), object.Name()));
        } else {
            engine::Log::Warning(fmt::format(
                "navigation: \"{}\" is far from any floor; it walks straight at the player",
                object.Name()));
        }
        return -1;
    }
    followers_[static_cast<std::size_t>(agent)] = &object;
    object.transform.SetPosition(crowd_.Position(agent));
    return agent;
}

void NavigationWorld::RemoveAgent(int agent) {
    if (!crowd_.IsActive(agent)) return;
    crowd_.Remove(agent);
    followers_[static_cast<std::size_t>(agent)].Reset();
}

void NavigationWorld::Update() {
    if (!HasNavMesh() || crowd_.ActiveCount() == 0) return;
    crowd_.Update(GetObject().GetWorld().GetTime().DeltaTime());
    for (std::size_t i = 0; i < followers_.size(); ++i) {
        const int agent = static_cast<int>(i);
        if (engine::SceneObject* object = followers_[i].Get()) {
            object->transform.SetPosition(crowd_.Position(agent));
        } else if (crowd_.IsActive(agent)) {
            // Its object went without leaving the crowd; the agent must not block others.
            crowd_.Remove(agent);
        }
    }
}

void NavigationWorld::OnDestroy() {
    for (auto& follower : followers_)
        follower.Reset();
}

HS_REGISTER_TYPE(NavigationWorld) {
    type.Field("agentRadius", &NavigationWorld::agentRadius)
        .Field("agentHeight", &NavigationWorld::agentHeight)
        .Field("maxClimb", &NavigationWorld::maxClimb)
        .Field("maxSlope", &NavigationWorld::maxSlope)
        .Field("cellSize", &NavigationWorld::cellSize)
        .Field("maxAgents", &NavigationWorld::maxAgents);
}

}  // namespace creature_ai
