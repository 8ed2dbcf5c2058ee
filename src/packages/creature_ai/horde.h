#pragma once
// A horde of agents on one navmesh, all chasing one goal: the walkable area as a grid
// (WalkableGrid), a field of distances to the goal over it (DistanceField) that every chasing
// agent walks down, and a spatial hash through which agents keep their distance from each other.
// Its cost grows with the number of agents and not with their square; there is no cap.
//
//   creature_ai::Horde horde;
//   horde.Init(mesh, grid, 0.4f);                   // both must outlive the horde
//   int agent = horde.Add(spawnPoint, {.maxSpeed = 3.5f});
//   horde.SetGoal(player.transform.Position());      // whenever it moves; cheap
//   horde.Chase(agent);                              // or Stop(agent): it slows down and stands
//   horde.Update(dt);                                // once a frame, for every agent
//   zombie.transform.SetPosition(horde.Position(agent));
//
// The field follows the goal: when the goal has moved a couple of cells a new field is worked out
// over the next frames (a slice a frame, so that no frame pays for a whole one) while agents
// follow the last complete one. Where nothing stands between an agent and the goal (near it,
// or where the field's walk is as long as the straight line and the next metres are clear) the
// agent heads straight at the goal itself; while every agent does, no new field is worked out. An
// agent never leaves the walkable cells: a step into a cell that is not walkable slides along the
// cell's side instead, so walls and ledges stop it. Agents closer than two radii are pushed apart,
// moving or standing. Given the body at the goal (SetGoalBody: the car), agents stop short of it
// by their clearance, however the others press on them.
//
// Agents are numbered by slot: a removed agent's number is given to a later one. Adding may
// allocate (the horde grows); steering and Update allocate nothing.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "packages/creature_ai/distance_field.h"

namespace creature_ai {

class NavMesh;
class WalkableGrid;

struct HordeAgentDef {
    float maxSpeed = 3.5f;
    float maxAcceleration = 14.0f;
    // How far its centre keeps from the goal's body (SetGoalBody): its own radius. Zero or less
    // takes the horde's agent radius.
    float clearance = 0.0f;
};

class Horde {
public:
    // Metres along the field within which an agent heads straight at the goal.
    static constexpr float kNearGoal = 3.0f;
    // How many cells of a new field are worked out per Update: a level's field of some 50,000
    // cells takes half a second. In the open, agents head straight at the goal itself, so only
    // those behind walls follow a field that lags.
    static constexpr int kFieldCellsPerUpdate = 2000;
    // A new field is begun once the goal is this many cells (each way) from the last one's.
    static constexpr int kGoalCellsMoved = 2;

    // Agents of radius `agentRadius` on `mesh` and its `grid`. False (logged) when the grid is
    // empty.
    bool Init(const NavMesh& mesh, const WalkableGrid& grid, float agentRadius);
    bool IsValid() const { return grid_ != nullptr; }
    int ActiveCount() const { return activeCount_; }
    float AgentRadius() const { return radius_; }

    // An agent at the walkable point closest to `position` (NavMesh::FindNearest), or, where
    // that floor is not the horde's (a crate's top), on the nearest walkable cell within 16
    // cells (8 m); -1 when none is near.
    int Add(const engine::Vector3& position, const HordeAgentDef& def);
    void Remove(int agent);
    bool IsActive(int agent) const;

    // Where every chasing agent heads. A goal off the walkable cells is taken to the nearest
    // point of the nearest walkable cell within 16 cells (8 m); false (and the old goal kept)
    // when none is that near.
    bool SetGoal(const engine::Vector3& goal);
    // The body at the goal (the car), a box seen from above: its centre, the way its length
    // points (flat) and its half-width and half-length. No agent walks, is pushed or is shoved
    // into it closer than its clearance, so that a horde pressing in never moves it as a
    // bulldozer would; one the body came at goes no deeper on its own (the body's push moves it),
    // or is put out at the nearest side once the body stands.
    // Cheap to call every frame with the same body.
    void SetGoalBody(const engine::Vector3& centre, const engine::Vector3& forward, float halfWidth,
                     float halfLength);
    void ClearGoalBody() { hasBody_ = false; }
    bool HasGoalBody() const { return hasBody_; }
    // Flat metres from the agent's centre to the goal's body (0 within it), and how fast the body
    // went over the last Update (metres per second). Only while HasGoalBody.
    float DistanceFromBody(int agent) const;
    float GoalBodySpeed() const { return bodySpeed_; }

    void Chase(int agent);
    void Stop(int agent);
    void SetMaxSpeed(int agent, float maxSpeed);
    // Moves the agent by `offset` at once, along the ground: it slides along the walls in the
    // way rather than through them. False when the agent is not active.
    bool Shove(int agent, const engine::Vector3& offset);

    // Moves every agent by `dt` seconds; nothing happens for dt <= 0.
    void Update(float dt);

    // The goal as last set (on the walkable area), and whether there is one.
    bool HasGoal() const { return hasGoal_; }
    const engine::Vector3& Goal() const { return goal_; }

    engine::Vector3 Position(int agent) const;
    engine::Vector3 Velocity(int agent) const;
    // The field agents follow now (for tests and tools).
    const DistanceField& Field() const { return fields_[current_]; }

private:
    struct Agent {
        float x = 0.0f, z = 0.0f, y = 0.0f;
        float vx = 0.0f, vz = 0.0f;
        float maxSpeed = 0.0f, maxAcceleration = 0.0f;
        float pressX = 0.0f, pressZ = 0.0f;  // the way the others pushed it last, unit length
        float clearance = 0.0f;              // from the goal's body
        int cell = -1;
        bool active = false, chasing = false;
    };

    // The walkable cell whose centre lies nearest to `point` (flat), within `maxCells` cells'
    // width of it, and that distance; -1 when there is none.
    int NearestWalkable(const engine::Vector3& point, int maxCells, float& distance) const;
    // The point of `cell` nearest to `point`, on the cell's floor.
    engine::Vector3 PointOf(int cell, const engine::Vector3& point) const;
    // The way down the field from the agent, unit length; zero where the field gives none.
    void Heading(const Agent& agent, float& dx, float& dz) const;
    // Whether the first metres of the straight line from the agent to `goal` are walkable.
    bool ClearAhead(const Agent& agent, const engine::Vector3& goal) const;
    // Moves the agent to (x, z), or as far towards it as the walkable cells and the goal's body
    // let it.
    void MoveTo(Agent& agent, float x, float z) const;
    // How deep (x, z) lies within the goal's body grown by the agent's clearance: the least way
    // out; zero or less outside it.
    float DepthInBody(const Agent& agent, float x, float z) const;
    // A move of the agent to (x, z) cut short where it would walk into the goal's body.
    void KeepOffBody(const Agent& agent, float& x, float& z) const;
    void Separate();
    // One round of pushes apart; whether it pushed anybody.
    bool SeparationRound(int placed);
    static constexpr int kSeparationRounds = 2;
    void AdvanceField();

    const NavMesh* mesh_ = nullptr;
    const WalkableGrid* grid_ = nullptr;
    float radius_ = 0.4f;
    std::vector<Agent> agents_;
    std::vector<int> free_;  // removed slots, to be given again
    int activeCount_ = 0;

    // The field agents follow, and the next one being worked out towards a newer goal.
    DistanceField fields_[2];
    int current_ = 0;
    bool building_ = false;
    // Whether an agent followed the field in the last Update: while every agent sees its way
    // clear to the goal, no new field is worked out.
    mutable bool fieldWanted_ = true;
    bool hasGoal_ = false;
    int goalCell_ = -1;
    engine::Vector3 asked_{0.0f};  // the last goal asked for, as asked: every chaser asks
    engine::Vector3 goal_{0.0f};
    // The goal's body: centre, unit length-wise axis (flat) and half-sizes.
    bool hasBody_ = false;
    float bodyX_ = 0.0f, bodyZ_ = 0.0f, bodyAxisX_ = 0.0f, bodyAxisZ_ = 1.0f;
    float bodyHalfWidth_ = 0.0f, bodyHalfLength_ = 0.0f;
    // How fast the body went over the last Update, from where it was at the one before.
    bool hadBody_ = false;
    float lastBodyX_ = 0.0f, lastBodyZ_ = 0.0f, bodySpeed_ = 0.0f;

    // The spatial hash: square buckets of two radii over the grid, hashed into a table of
    // twice as many slots as there are agents, agents sorted into them each Update (a count,
    // then a prefix sum), so that its cost follows the agents and not the level's size.
    int cellsPerBucket_ = 1;
    std::uint32_t tableMask_ = 0;
    std::uint32_t BucketSlot(int bx, int bz) const {
        return ((static_cast<std::uint32_t>(bx) * 73856093u) ^
                (static_cast<std::uint32_t>(bz) * 19349663u)) &
               tableMask_;
    }
    std::vector<int> bucketStart_;  // table slots + 1
    std::vector<int> bucketAgents_;
    std::vector<float> bucketX_, bucketZ_;  // bucketAgents_'s positions at a round's start
    std::vector<int> bucketOf_;             // by agent slot; -1 for inactive slots
    std::vector<float> pushX_, pushZ_;
    std::vector<int> within_;  // a round's scratch: the bucket-order places within reach of one
                               // agent (at most every other agent)
};

}  // namespace creature_ai
