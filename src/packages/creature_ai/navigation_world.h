#pragma once
// The navigation of one loaded scene: a navmesh of its static scenery and one crowd in which
// every creature of the scene walks. Creatures find it with ForScene; the first one to ask makes
// it, on an object "NavigationWorld" of that scene, so that it goes when the scene is unloaded and
// the next scene builds its own. A scene may also carry one, to set the fields below.
//
// The navmesh is made from the scene's static colliders: every enabled, non-trigger BoxCollider
// of an active object that neither it nor a parent gives a Rigidbody, as the box it is in the
// world (moved, turned and scaled). Tops are floors, sides are walls. A scene that was loaded
// has it built already, while it loaded (PreparedNavigation); the first time it is needed the
// navigation world takes that one, unless the scenery has changed since, and builds it then
// only in that case or in a scene made by code. With no floor wide enough for an agent there is
// no navmesh, and HasNavMesh says so.
//
// Each frame the crowd moves every agent and puts each agent's object at its agent's position.
//
//   auto& navigation = creature_ai::NavigationWorld::ForScene(world, object.SceneId());
//   int agent = navigation.AddAgent(object, {.maxSpeed = speed});   // -1: no mesh or full
//   navigation.GetCrowd().SetTarget(agent, player.transform.Position());

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "packages/creature_ai/crowd.h"
#include "packages/creature_ai/nav_geometry.h"
#include "packages/creature_ai/nav_mesh.h"

namespace engine {
class World;
}

namespace creature_ai {

class NavigationWorld : public engine::Component {
public:
    // Editor fields; read when the navmesh is built.
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;
    int maxAgents = 128;

    // The navigation world of scene `sceneId`: the first live one in it, or a new one.
    static NavigationWorld& ForScene(engine::World& world, int sceneId);

    // Builds the navmesh and the crowd if that was not tried yet; true when both exist.
    bool EnsureBuilt();
    bool HasNavMesh() const { return mesh_->IsValid() && crowd_.IsValid(); }
    const NavMesh& Mesh() const { return *mesh_; }
    // Whether the navmesh in use was built while the scene loaded.
    bool UsesPreparedMesh() const { return prepared_; }
    // The build settings that the fields give.
    NavMeshSettings Settings() const;
    Crowd& GetCrowd() { return crowd_; }

    // Puts `object` into the crowd at the navmesh point nearest to it (and moves it there);
    // from then on the object follows its agent. -1 when there is no navmesh, the crowd is full
    // or no floor is near the object. `def.radius` and `def.height` are taken from the fields.
    int AddAgent(engine::SceneObject& object, AgentDef def);
    void RemoveAgent(int agent);

    // The static scenery of scene `sceneId` as NavigationWorld builds it, for tools and tests.
    static void CollectStaticBoxes(const engine::World& world, int sceneId, NavGeometry& geometry);

    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<NavMesh> mesh_ = std::make_unique<NavMesh>();
    Crowd crowd_;
    bool buildTried_ = false;
    bool prepared_ = false;
    std::vector<engine::Ref<engine::SceneObject>> followers_;  // by agent
};

}  // namespace creature_ai
