#pragma once
// The navigation of one loaded scene: a navmesh of its static scenery, its walkable area as a
// grid, and one horde in which every creature of the scene walks. Creatures find it with
// ForScene; the first one to ask makes it, on an object "NavigationWorld" of that scene, so that
// it goes when the scene is unloaded and the next scene builds its own. A scene may also carry
// one, to set the fields below.
//
// The navmesh is made from the scene's static colliders: every enabled, non-trigger BoxCollider
// of an active object that neither it nor a parent gives a Rigidbody, as the box it is in the
// world (moved, turned and scaled). Tops are floors, sides are walls. A scene that was loaded
// has it built already, while it loaded (PreparedNavigation); the first time it is needed the
// navigation world takes that one, unless the scenery has changed since, and builds it then
// only in that case or in a scene made by code. With no floor wide enough for an agent there is
// no navmesh, and HasNavMesh says so.
//
// Each frame, after the components' Update (where creatures choose whether to chase), the
// navigation moves the horde and puts each agent's object at its agent's position: a system
// "creature_ai: navigation" of the frame loop's Update phase. The player's body that the creatures
// saw in their Update (ShowPlayerBody) is given to the horde then, once, before it moves.
//
// Physics. Creatures never meet each other or the scenery in the physics world (the horde keeps
// them apart and off the walls); what must meet them is the player's car: its body that shoves
// them, the attack volume on it, the ragdolls it makes. So a creature's Rigidbody is dormant
// (Rigidbody::SetDormant) while it is more than kAwakeDistance from the horde's goal, and costs
// the physics nothing; it wakes, where it stands, as it comes nearer. A crowd gathered round the
// car is more than the physics needs: once more than kAwakeBudget creatures are that near, only
// those within kAwakeMargin of the car's body (the one the horde keeps off), and kAwakeLead
// seconds of the car's speed more, are awake, so that a horde piled round a parked car has only its
// front ranks in the physics and a car driving at it still finds awake bodies ahead of it.
//
//   auto& navigation = creature_ai::NavigationWorld::ForScene(world, object.SceneId());
//   int agent = navigation.AddAgent(object, {.maxSpeed = speed});   // -1: no mesh, no floor
//   navigation.GetHorde().SetGoal(player.transform.Position());
//   navigation.GetHorde().Chase(agent);

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/frame_loop.h"
#include "engine/core/ref.h"
#include "packages/creature_ai/body_view.h"
#include "packages/creature_ai/horde.h"
#include "packages/creature_ai/nav_geometry.h"
#include "packages/creature_ai/nav_mesh.h"
#include "packages/creature_ai/walkable_grid.h"

namespace engine {
class BoxCollider;
class Rigidbody;
class World;
}  // namespace engine

namespace creature_ai {

class NavigationWorld : public engine::Component {
public:
    // Editor fields; read when the navmesh is built.
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;
    // Room made at once for this many agents; more may join (the horde grows).
    int maxAgents = 128;

    // Metres from the goal within which a creature's body takes part in the physics: beyond
    // what a car covers in a few frames and its attack volume reaches.
    static constexpr float kAwakeDistance = 12.0f;
    // More creatures than a level brings near the car at once.
    static constexpr int kAwakeBudget = 64;
    // Metres from the car's box: past its attack volume, which reaches 0.2 m beyond its sides,
    // and a creature's width; and seconds of the car's speed on top.
    static constexpr float kAwakeMargin = 3.0f;
    static constexpr float kAwakeLead = 0.5f;

    // The navigation world of scene `sceneId`: the first live one in it, or a new one.
    static NavigationWorld& ForScene(engine::World& world, int sceneId);

    // Builds the navmesh, the grid and the horde if that was not tried yet; true when they exist.
    bool EnsureBuilt();
    bool HasNavMesh() const { return mesh_->IsValid() && horde_.IsValid(); }
    const NavMesh& Mesh() const { return *mesh_; }
    const WalkableGrid& Grid() const { return *grid_; }
    Horde& GetHorde() { return horde_; }
    // Whether the navmesh in use was built while the scene loaded.
    bool UsesPreparedMesh() const { return prepared_; }
    // The build settings that the fields give.
    NavMeshSettings Settings() const;

    // Puts `object` into the horde at the walkable point nearest to it (and moves it there);
    // from then on the object follows its agent. -1 when there is no navmesh or no floor is
    // near the object.
    int AddAgent(engine::SceneObject& object, HordeAgentDef def);
    void RemoveAgent(int agent);

    // The player's body that a chasing creature saw this frame (null: none, or it is switched
    // off): the horde keeps off the last one shown when it next moves. Cheap, every creature
    // calls it every frame; a frame in which nobody shows one leaves the horde's as it was.
    void ShowPlayerBody(engine::BoxCollider* body);
    // The creatures' measure of their reach to the player's body (BodyView::FlatDistance), worked
    // out once for all of them.
    BodyView& PlayerBodyView() { return bodyView_; }

    // The static scenery of scene `sceneId` as NavigationWorld builds it, for tools and tests.
    static void CollectStaticBoxes(const engine::World& world, int sceneId, NavGeometry& geometry);

    // One step of the horde by the frame's scaled time, and the followers put where it left them.
    void Step();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<NavMesh> mesh_ = std::make_unique<NavMesh>();
    std::unique_ptr<WalkableGrid> grid_ = std::make_unique<WalkableGrid>();
    Horde horde_;
    bool buildTried_ = false;
    bool prepared_ = false;
    engine::FrameLoop::SystemId system_ = 0;
    void Wake(std::size_t agent, bool awake);
    // Gives the horde the body shown since the last step, if any was.
    void PassBodyToHorde();

    BodyView bodyView_;
    bool bodyShown_ = false;
    engine::Ref<engine::BoxCollider> shownBody_;

    std::vector<engine::Ref<engine::SceneObject>> followers_;  // by agent
    std::vector<engine::Ref<engine::Rigidbody>> bodies_;       // by agent: its dormant body
    std::vector<char> awake_;                                  // by agent
};

}  // namespace creature_ai
