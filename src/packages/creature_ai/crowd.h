#pragma once
// A crowd of agents walking one navmesh: Detour's dtCrowd, which plans each agent's path, steers
// it along the path and keeps agents from walking into each other or the walls.
//
//   creature_ai::Crowd crowd;
//   crowd.Init(mesh, 128);
//   int agent = crowd.Add(spawnPoint, {.maxSpeed = 3.5f});
//   crowd.SetTarget(agent, playerPosition);
//   crowd.Update(dt);                                  // once a frame, for every agent
//   zombie.transform.SetPosition(crowd.Position(agent));
//
// Agents are numbered by slot: a removed agent's number is given to a later one. Every agent
// slot is allocated by Init; adding, steering and updating allocate nothing.

#include <memory>

#include "engine/core/math.h"

class dtCrowd;

namespace creature_ai {

class NavMesh;

struct AgentDef {
    float radius = 0.4f;
    float height = 1.8f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 14.0f;
    // How strongly an agent keeps its distance from its neighbours (Detour's separation).
    float separationWeight = 2.0f;
};

class Crowd {
public:
    Crowd();
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Room for `maxAgents` agents up to `maxAgentRadius` wide on `mesh`, which must outlive the
    // crowd. False (logged) when the mesh is invalid or Detour refuses.
    bool Init(const NavMesh& mesh, int maxAgents, float maxAgentRadius = 0.6f);
    bool IsValid() const { return crowd_ != nullptr; }
    int MaxAgents() const { return maxAgents_; }
    int ActiveCount() const { return activeCount_; }

    // An agent at the point of the mesh closest to `position` (NavMesh::FindNearest); -1 when
    // the crowd is full or no polygon is near.
    int Add(const engine::Vector3& position, const AgentDef& def);
    void Remove(int agent);
    bool IsActive(int agent) const;

    // Walks the agent towards the mesh point closest to `target`; false when none is near.
    bool SetTarget(int agent, const engine::Vector3& target);
    // Drops the agent's target: it slows down and stands (other agents can still push it).
    void Stop(int agent);
    void SetMaxSpeed(int agent, float maxSpeed);
    // Moves the agent by `offset` at once, along the mesh's surface: it slides along the walls in
    // the way rather than through them. It keeps its target and replans its path from there.
    // False when the agent is not active or the mesh gives no way.
    bool Shove(int agent, const engine::Vector3& offset);

    // Moves every agent by `dt` seconds; nothing happens for dt <= 0.
    void Update(float dt);

    engine::Vector3 Position(int agent) const;
    engine::Vector3 Velocity(int agent) const;

private:
    const NavMesh* mesh_ = nullptr;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    int maxAgents_ = 0;
    int activeCount_ = 0;
};

}  // namespace creature_ai
