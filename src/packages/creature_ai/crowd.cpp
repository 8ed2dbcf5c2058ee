/*
 * Wraps a Detour crowd that walks agents over a NavMesh, naming each agent by its index in the
 * crowd. Init must succeed before Add gives out an index; until then the other calls do nothing or
 * return a neutral value. Add, SetTarget and Shove change an agent's state at once, while the
 * walking itself happens in Update. Positions and targets are first snapped to the mesh, and a
 * shove slides along its surface, so agents stay on walkable ground.
 */
#include "packages/creature_ai/crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "packages/creature_ai/nav_mesh.h"

namespace creature_ai {

namespace {

// Memory from dtAllocCrowd has to go back through Detour's own allocator, so the owning pointer
// gets this in place of plain delete.
void FreeCrowd(dtCrowd* crowd) {
    dtFreeCrowd(crowd);
}

// Detour's avoidance presets go from 0 (cheap) to 3 (best); ours is the medium one of its demo,
// a fair trade for a phone with a hundred zombies.
dtObstacleAvoidanceParams AvoidanceParams() {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    return p;
}

}  // namespace

Crowd::Crowd() : crowd_(nullptr, &FreeCrowd) {}

Crowd::~Crowd() = default;

bool Crowd::Init(const NavMesh& mesh, int maxAgents, float maxAgentRadius) {
    // The old crowd goes first, so a failed Init leaves an empty one, and indices given out
    // earlier are no longer active.
    crowd_.reset();
    mesh_ = nullptr;
    maxAgents_ = activeCount_ = 0;
    if (!mesh.IsValid() || maxAgents < 1) {
        engine::Log::Warning("crowd: needs a built navmesh and room for at least one agent");
        return false;
    }
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(maxAgents, maxAgentRadius, mesh.Detour())) {
        crowd_.reset();
        engine::Log::Warning(
            fmt::format("crowd: Detour could not make room for {} agents", maxAgents));
        return false;
    }
    const dtObstacleAvoidanceParams avoidance = AvoidanceParams();
    // Slot 0 here, and filter 0 below, are the ones Add assigns to its agents.
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    crowd_->getEditableFilter(0)->setIncludeFlags(NavMesh::kWalkableFlag);
    // Only the address is kept, so the mesh must outlive this crowd or the next Init.
    mesh_ = &mesh;
    maxAgents_ = maxAgents;
    return true;
}

int Crowd::Add(const engine::Vector3& position, const AgentDef& def) {
    if (!crowd_) return -1;
    engine::Vector3 onMesh;
    if (!mesh_->FindNearest(position, onMesh)) return -1;
    dtCrowdAgentParams params{};
    params.radius = def.radius;
    params.height = def.height;
    params.maxAcceleration = def.maxAcceleration;
    params.maxSpeed = def.maxSpeed;
    // Detour's demo values: neighbours within 12 radii are steered around, and the path is
    // shortcut by sight up to 30 radii ahead.
    params.collisionQueryRange = def.radius * 12.0f;
    // A radius of 0.4 gives a neighbour range of 4.8 and a sight range of 12.
    params.pathOptimizationRange = def.radius * 30.0f;
    params.separationWeight = def.separationWeight;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                         DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    const int agent = crowd_->addAgent(&onMesh.x, &params);
    // A full crowd returns -1 and must not be counted, since Update relies on this number.
    if (agent >= 0) ++activeCount_;
    return agent;
}

void Crowd::Remove(int agent) {
    if (!IsActive(agent)) return;
    crowd_->removeAgent(agent);
    --activeCount_;
}

bool Crowd::IsActive(int agent) const {
    // The range is tested before getAgent, whose result is dereferenced straight away.
    return crowd_ && agent >= 0 && agent < maxAgents_ && crowd_->getAgent(agent)->active;
}

bool Crowd::SetTarget(int agent, const engine::Vector3& target) {
    if (!IsActive(agent)) return false;
    engine::Vector3 onMesh;
    std::uint32_t polygon = 0;
    if (!mesh_->FindNearest(target, onMesh, NavMesh::kDefaultSearchHalfExtents, &polygon)) {
        return false;
    }
    // This only files the request; the path is searched for during later updates.
    return crowd_->requestMoveTarget(agent, polygon, &onMesh.x);
}

void Crowd::Stop(int agent) {
    if (IsActive(agent)) crowd_->resetMoveTarget(agent);
}

// Moves the agent by hand, then repairs the state Detour keeps about where it stands. The move
// walks from polygon to polygon and stops at walls, so the agent may end up short of the full
// offset. On false the agent has not been touched.
bool Crowd::Shove(int agent, const engine::Vector3& offset) {
    if (!IsActive(agent)) return false;
    dtCrowdAgent& moved = *crowd_->getEditableAgent(agent);
    const dtPolyRef start = moved.corridor.getFirstPoly();
    if (!start) return false;
    const engine::Vector3 from(moved.npos[0], moved.npos[1], moved.npos[2]);
    const engine::Vector3 goal = from + offset;
    constexpr int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    engine::Vector3 to;
    const dtNavMeshQuery& query = *mesh_->Query();
    if (dtStatusFailed(query.moveAlongSurface(start, &from.x, &goal.x, &mesh_->Filter(), &to.x,
                                              visited, &visitedCount, kMaxVisited)) ||
        visitedCount == 0) {
        return false;
    }
    const dtPolyRef landed = visited[visitedCount - 1];
    float height = to.y;
    // The slide does not follow the floor's height, so it is looked up on the polygon reached; if
    // that fails, the slide's own height stays.
    if (dtStatusSucceed(query.getPolyHeight(landed, &to.x, &height))) to.y = height;
    dtVcopy(moved.npos, &to.x);
    // The corridor must begin on the polygon under the agent, and the cached walls were gathered
    // around the old spot; left alone, both would steer it from where it was.
    moved.corridor.reset(landed, &to.x);
    moved.boundary.reset();
    moved.partial = false;
    // The old path began where the agent no longer is.
    if (moved.targetState != DT_CROWDAGENT_TARGET_NONE && moved.targetRef) {
        // Copied out because the request writes to this same agent's target fields.
        const float target[3] = {moved.targetPos[0], moved.targetPos[1], moved.targetPos[2]};
        crowd_->requestMoveTarget(agent, moved.targetRef, target);
    }
    return true;
}

void Crowd::SetMaxSpeed(int agent, float maxSpeed) {
    if (!IsActive(agent)) return;
    // Detour replaces the whole set of parameters, so the current ones are copied and only the
    // speed is changed.
    dtCrowdAgentParams params = crowd_->getAgent(agent)->params;
    params.maxSpeed = maxSpeed;
    crowd_->updateAgentParameters(agent, &params);
}

void Crowd::Update(float dt) {
    if (crowd_ && dt > 0.0f && activeCount_ > 0) crowd_->update(dt, nullptr);
}

engine::Vector3 Crowd::Position(int agent) const {
    if (!IsActive(agent)) return engine::Vector3(0.0f);
    const float* p = crowd_->getAgent(agent)->npos;
    return {p[0], p[1], p[2]};
}

engine::Vector3 Crowd::Velocity(int agent) const {
    if (!IsActive(agent)) return engine::Vector3(0.0f);
    const float* v = crowd_->getAgent(agent)->vel;
    return {v[0], v[1], v[2]};
}

}  // namespace creature_ai
