/*
 * Finds or makes the navigation component a scene uses, builds its navmesh on first demand, and
 * keeps scene objects and horde agents in step. AddAgent runs EnsureBuilt itself, because the
 * horde takes agents only once mesh and grid exist. Agent numbers index three parallel arrays
 * (object, body, awake flag) that AddAgent fills, RemoveAgent clears and Step reads.
 * ShowPlayerBody only stores a reference; Step hands it to the horde, moves the horde, copies
 * positions back to the objects and decides which bodies go dormant.
 */
#include "packages/creature_ai/navigation_world.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_desc.h"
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

// The navigation world of each scene, as ForScene last found it: one of the world's services.
struct SceneNavigations {
    std::vector<std::pair<int, engine::Ref<NavigationWorld>>> byScene;
};

}  // namespace

NavigationWorld& NavigationWorld::ForScene(engine::World& world, int sceneId) {
    // Every creature asks as it joins: the answer is kept, so that a horde's arrival does not
    // walk the world's objects once per creature.
    auto& known = world.GetServices().FindOrEmplace<SceneNavigations>().byScene;
    // A pointer alone is not enough: the holder may now belong to another scene, or the world may
    // no longer resolve the object or the component. Null is accepted and counts as not live, so
    // callers pass lookups straight in.
    const auto live = [&world, sceneId](NavigationWorld* navigation) {
        return navigation && navigation->GetObject().SceneId() == sceneId &&
               world.Resolve(navigation->GetObject().Id()) &&
               world.ResolveComponent(navigation->Id());
    };
    // An entry whose reference is set but no longer live fails the test and is passed over, so a
    // later entry for the same scene can still match.
    for (auto& [scene, navigation] : known) {
        if (scene == sceneId && live(navigation.Get())) return *navigation;
    }
    NavigationWorld* found = nullptr;
    for (const auto& owned : world.Objects()) {
        const engine::SceneObject& object = *owned;
        if (object.SceneId() != sceneId) continue;
        if (auto* navigation = object.GetComponent<NavigationWorld>(); live(navigation)) {
            found = navigation;
            break;
        }
    }
    // Creation waits until the walk over the world's objects has ended, since it adds to them.
    if (!found) {
        engine::SceneObject& holder = world.CreateObject("NavigationWorld", sceneId);
        found = &holder.AddComponent<NavigationWorld>();
    }
    // Scenes that are gone leave their entries to be taken by the next ones.
    std::erase_if(known, [](const auto& entry) { return !entry.second; });
    known.emplace_back(sceneId, engine::Ref<NavigationWorld>(found));
    return *found;
}

void NavigationWorld::CollectStaticBoxes(const engine::World& world, int sceneId,
                                         NavGeometry& geometry) {
    for (const auto& owned : world.Objects()) {
        const engine::SceneObject& object = *owned;
        if (object.SceneId() != sceneId || !world.Resolve(object.Id())) continue;
        if (!object.ActiveInHierarchy()) continue;
        // Looked up at most once per object, and only when it has a usable box, since all its
        // boxes share one hierarchy.
        bool bodyChecked = false, hasBody = false;
        for (const auto& component : object.Components()) {
            const auto* box = dynamic_cast<const engine::BoxCollider*>(component.get());
            if (!box || !box->Enabled() || box->IsTrigger()) continue;
            if (!world.ResolveComponent(box->Id())) continue;
            if (!bodyChecked) {
                hasBody = HasRigidbodyAbove(object);
                bodyChecked = true;
            }
            // Leaves only the component loop: the body carries the object's other boxes too, so
            // none of them is scenery.
            if (hasBody) break;
            // The centre is applied in local space, before the object's own matrix, so it turns
            // and scales with the object: centre x = 1 under a scale of 2 lies 2 m along the
            // object's x axis. AddBox gets half extents, so a size of 4 becomes 2.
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

// cellHeight has no field here and keeps the default of NavMeshSettings.
NavMeshSettings NavigationWorld::Settings() const {
    return {.agentRadius = agentRadius,
            .agentHeight = agentHeight,
            .maxClimb = maxClimb,
            .maxSlopeDegrees = maxSlope,
            .cellSize = cellSize};
}

bool NavigationWorld::EnsureBuilt() {
    if (buildTried_) return HasNavMesh();
    // Set before the work, so a failed build is not repeated for each creature that joins; later
    // calls just report HasNavMesh. Field changes after this point do not reach the mesh.
    buildTried_ = true;
    NavGeometry geometry;
    // Collected even when a prepared mesh may be waiting, because Take is given the present
    // scenery and settings along with the scene id, and the log line below counts the boxes from
    // it.
    CollectStaticBoxes(GetObject().GetWorld(), GetObject().SceneId(), geometry);
    const NavMeshSettings settings = Settings();
    PreparedNavigation* preparations = WorldServices().Find<PreparedNavigation>();
    std::shared_ptr<PreparedNavMesh> ready =
        preparations ? preparations->Take(GetObject().SceneId(), settings, geometry) : nullptr;
    const char* origin = "";
    if (ready) {
        origin =
            ready->baked ? ", read from the scene's baked file" : ", built while the scene loaded";
        mesh_ = std::move(ready->mesh);
        grid_ = std::move(ready->grid);
        prepared_ = true;
    } else {
        if (!mesh_->Build(geometry, settings)) {
            engine::Log::Warning(
                "navigation: no navmesh for this scene; creatures walk straight at the player");
            return false;
        }
        // The grid covers the bounds of the collected scenery.
        engine::Vector3 low, high;
        geometry.Bounds(low, high);
        grid_->Build(*mesh_, low, high);
    }
    // Must follow the moves above: they replace the objects behind mesh_ and grid_, and the horde
    // has to be given the final ones.
    if (!horde_.Init(*mesh_, *grid_, agentRadius)) return false;
    followers_.clear();
    // A negative maxAgents would turn into a huge size in the cast, hence the clamp to 0.
    followers_.reserve(static_cast<std::size_t>(std::max(maxAgents, 0)));
    // A box is 12 triangles, so 36 triangles are reported as 3 boxes.
    engine::Log::Info(fmt::format(
        "navigation: navmesh of {} polygons from {} static boxes, {} walkable cells{}",
        mesh_->PolygonCount(), geometry.TriangleCount() / 12, grid_->WalkableCount(), origin));
    return true;
}

int NavigationWorld::AddAgent(engine::SceneObject& object, HordeAgentDef def) {
    if (!EnsureBuilt()) return -1;
    const int agent = horde_.Add(object.transform.Position(), def);
    if (agent < 0) {
        engine::Log::Warning(
            fmt::format("navigation: \"{}\" is far from any floor; it walks straight at the player",
                        object.Name()));
        return -1;
    }
    const auto slot = static_cast<std::size_t>(agent);
    // The three arrays grow together to keep one index valid in all: agent 5 arriving when the
    // size is 3 makes them 6 long.
    if (followers_.size() <= slot) {
        followers_.resize(slot + 1);
        bodies_.resize(slot + 1);
        awake_.resize(slot + 1, 1);
    }
    followers_[slot] = &object;
    bodies_[slot] = object.GetComponent<engine::Rigidbody>();
    // Overwrites what an earlier agent in this slot may have left. Were a stale 0 kept, Wake would
    // see no change for a distant newcomer and never make its body dormant.
    awake_[slot] = 1;
    object.transform.SetPosition(horde_.Position(agent));
    return agent;
}

void NavigationWorld::RemoveAgent(int agent) {
    if (!horde_.IsActive(agent)) return;
    // Wake comes before the references are reset, as it reaches the body through bodies_. The slot
    // itself stays, so other agents keep their numbers.
    horde_.Remove(agent);
    // Whatever becomes of the body now (a ragdoll, another scene) it is awake.
    Wake(static_cast<std::size_t>(agent), true);
    followers_[static_cast<std::size_t>(agent)].Reset();
    bodies_[static_cast<std::size_t>(agent)].Reset();
}

// The last call before a step wins. A null body still counts as shown, which is how the horde's
// body gets cleared, unlike a frame without any call.
void NavigationWorld::ShowPlayerBody(engine::BoxCollider* body) {
    bodyShown_ = true;
    shownBody_ = body;
}

void NavigationWorld::PassBodyToHorde() {
    if (!bodyShown_) return;
    bodyShown_ = false;
    // The collider may have gone or been switched off since it was shown, so it is checked again
    // here.
    const engine::BoxCollider* body = shownBody_.Get();
    if (!body || !body->IsActiveAndEnabled()) {
        horde_.ClearGoalBody();
        return;
    }
    const engine::Transform& player = body->GetTransform();
    // Absolute values keep the extents positive under mirrored scales: size 2 with scale -1.5
    // gives a half width of 1.5. Height is not passed on.
    const engine::Vector3 scale = glm::abs(engine::detail::WorldScale(player));
    const engine::Vector3 half = glm::abs(body->size) * scale * 0.5f;
    horde_.SetGoalBody(player.TransformPoint(body->center), player.Forward(), half.x, half.z);
}

void NavigationWorld::Wake(std::size_t agent, bool awake) {
    // The body is told only when the state changes, so Step can call this for every follower each
    // frame.
    if ((awake_[agent] != 0) == awake) return;
    awake_[agent] = awake ? 1 : 0;
    if (engine::Rigidbody* body = bodies_[agent].Get()) body->SetDormant(!awake);
}

void NavigationWorld::Awake() {
    if (auto* loop = WorldServices().Find<engine::FrameLoop>()) {
        // The callback holds `this`, so OnDestroy has to remove it. An id of 0 means not
        // registered, and Update then does the stepping.
        system_ = loop->Add(engine::FramePhase::Update, "creature_ai: navigation",
                            [this](float) { Step(); });
    }
}

void NavigationWorld::Update() {
    // A world without a frame loop (a bare one in a tool) steps with the components.
    if (system_ == 0) Step();
}

void NavigationWorld::Step() {
    if (!IsActiveAndEnabled() || !HasNavMesh() || horde_.ActiveCount() == 0) return;
    PassBodyToHorde();
    horde_.Update(GetObject().GetWorld().GetTime().DeltaTime());
    const engine::Vector3 goal = horde_.Goal();
    const bool anyGoal = horde_.HasGoal();
    // Flat distance, ignoring height, compared squared to spare a root: offsets of 8 and 8 give
    // 128, under 144, so near; 9 and 8 give 145, so far.
    const auto nearGoal = [&](const engine::Vector3& at) {
        const float dx = at.x - goal.x, dz = at.z - goal.z;
        return dx * dx + dz * dz < kAwakeDistance * kAwakeDistance;
    };
    // Counted in a pass of its own, because whether the scene is crowded must be known before the
    // first body is judged.
    int near = 0;
    for (std::size_t i = 0; i < followers_.size(); ++i) {
        if (followers_[i] && nearGoal(horde_.Position(static_cast<int>(i)))) ++near;
    }
    // Exactly 64 near creatures are still within the budget; 65 are not. Without a goal body there
    // is nothing to measure from, so all near ones stay awake.
    const bool crowded = near > kAwakeBudget && horde_.HasGoalBody();
    // A parked car wakes those within 3 m; at 10 m/s it is 3 + 0.5 * 10 = 8 m.
    const float awakeWithin = kAwakeMargin + kAwakeLead * horde_.GoalBodySpeed();
    for (std::size_t i = 0; i < followers_.size(); ++i) {
        const int agent = static_cast<int>(i);
        if (engine::SceneObject* object = followers_[i].Get()) {
            const engine::Vector3 at = horde_.Position(agent);
            object->transform.SetPosition(at);
            const bool awake =
                nearGoal(at) && (!crowded || horde_.DistanceFromBody(agent) < awakeWithin);
            // With no goal, distance to it means nothing, and everyone is kept awake.
            Wake(i, !anyGoal || awake);
        } else if (horde_.IsActive(agent)) {
            // Its object went without leaving the horde; the agent must not block others.
            horde_.Remove(agent);
        }
    }
}

void NavigationWorld::OnDestroy() {
    if (system_ != 0) {
        // The system goes first, so that the frame loop cannot call into a destroyed component.
        if (auto* loop = WorldServices().Find<engine::FrameLoop>()) loop->Remove(system_);
        system_ = 0;
    }
    // Bodies can outlive this component, and with no further steps nothing here would wake them
    // again.
    for (std::size_t i = 0; i < followers_.size(); ++i)
        Wake(i, true);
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
