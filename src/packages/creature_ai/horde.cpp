#include "packages/creature_ai/horde.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "packages/creature_ai/nav_mesh.h"
#include "packages/creature_ai/walkable_grid.h"

namespace creature_ai {

namespace {

// How far a spawn point may lie from the nearest walkable cell, in cells each way.
constexpr int kSnapCells = 3;
// How far a goal may lie from the nearest walkable cell, in cells each way: a car parked in a
// pen of walls or against a thick one still draws the horde to the nearest floor outside.
constexpr int kGoalSnapCells = 16;
// A move leaves a cell this short of its side when the cell beyond is closed.
constexpr float kSideGap = 1e-3f;
// Pushed back against its heading by more than this (a cosine), an agent is held up; it then
// turns aside by 60 degrees.
constexpr float kHeldUp = 0.5f;
constexpr float kTurnAsideCos = 0.5f, kTurnAsideSin = 0.8660254f;
// The grid's walks are at most 8.3 % longer than the straight line in the open.
constexpr float kOpenRatio = 1.09f;
// How far ahead (metres) an agent that heads straight at the goal makes sure of its way: walls
// farther on come into view as it gets closer.
constexpr float kLookAhead = 3.0f;
// The most the floor's height changes from one cell to the next under an agent that walks on it.
constexpr float kStepHeight = 0.6f;
// Metres per second under which the goal's body counts as standing: agents it crept up on are put
// out of it rather than left for its push, which needs it to move.
constexpr float kParkedBodySpeed = 1.0f;

}  // namespace

bool Horde::Init(const NavMesh& mesh, const WalkableGrid& grid, float agentRadius) {
    if (!mesh.IsValid() || grid.Empty()) {
        engine::Log::Warning("horde: needs a built navmesh with a walkable grid");
        return false;
    }
    mesh_ = &mesh;
    grid_ = &grid;
    radius_ = agentRadius > 0.0f ? agentRadius : 0.4f;
    agents_.clear();
    free_.clear();
    activeCount_ = 0;
    for (DistanceField& field : fields_)
        field.Reset(grid);
    current_ = 0;
    building_ = hasGoal_ = false;
    hasBody_ = hadBody_ = false;
    bodySpeed_ = 0.0f;
    goalCell_ = -1;
    cellsPerBucket_ = std::max(1, static_cast<int>(std::ceil(2.0f * radius_ / grid.CellSize())));
    tableMask_ = 15;
    bucketStart_.assign(tableMask_ + 2, 0);
    return true;
}

int Horde::Add(const engine::Vector3& position, const HordeAgentDef& def) {
    if (!grid_) return -1;
    engine::Vector3 onMesh;
    if (!mesh_->FindNearest(position, onMesh)) return -1;
    int cell = grid_->CellAt(onMesh);
    if (!grid_->IsWalkable(cell)) {
        // On the mesh's very edge, beyond the last walkable centre, it joins where it is if a
        // walkable cell is beside it; on floor the horde never walks to (a crate's top) it joins
        // on the nearest floor it does, as if it had jumped down.
        float distance = 0.0f;
        const int near = NearestWalkable(onMesh, kGoalSnapCells, distance);
        if (near < 0) return -1;
        if (distance > static_cast<float>(kSnapCells) * grid_->CellSize()) {
            onMesh = PointOf(near, onMesh);
            cell = near;
        }
        onMesh.y = grid_->Height(near);
    }
    int slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<int>(agents_.size());
        agents_.emplace_back();
        bucketOf_.push_back(-1);
        pushX_.push_back(0.0f);
        pushZ_.push_back(0.0f);
        bucketAgents_.resize(agents_.size());
        bucketX_.resize(agents_.size());
        bucketZ_.resize(agents_.size());
        within_.resize(agents_.size());
        if (agents_.size() * 2 > tableMask_ + 1) {
            tableMask_ = tableMask_ * 2 + 1;
            bucketStart_.assign(tableMask_ + 2, 0);
        }
    }
    Agent& agent = agents_[static_cast<std::size_t>(slot)];
    agent = Agent{};
    agent.x = onMesh.x;
    agent.y = onMesh.y;
    agent.z = onMesh.z;
    agent.cell = cell;
    agent.maxSpeed = def.maxSpeed;
    agent.maxAcceleration = def.maxAcceleration;
    agent.clearance = def.clearance > 0.0f ? def.clearance : radius_;
    agent.active = true;
    ++activeCount_;
    return slot;
}

void Horde::Remove(int agent) {
    if (!IsActive(agent)) return;
    agents_[static_cast<std::size_t>(agent)].active = false;
    free_.push_back(agent);
    --activeCount_;
}

int Horde::NearestWalkable(const engine::Vector3& point, int maxCells, float& distance) const {
    const WalkableGrid& grid = *grid_;
    if (!std::isfinite(point.x) || !std::isfinite(point.z)) return -1;
    const float size = grid.CellSize();
    // From the grid's cell nearest to the point, ring by ring.
    const int px =
        std::clamp(static_cast<int>(std::clamp(std::floor((point.x - grid.Origin().x) / size),
                                               -1.0f, static_cast<float>(grid.Width()))),
                   0, grid.Width() - 1);
    const int pz =
        std::clamp(static_cast<int>(std::clamp(std::floor((point.z - grid.Origin().z) / size),
                                               -1.0f, static_cast<float>(grid.Depth()))),
                   0, grid.Depth() - 1);
    const float most = static_cast<float>(maxCells) * size;
    int best = -1;
    for (int ring = 0; ring <= maxCells; ++ring) {
        // Every cell of a later ring lies at least this much farther out.
        if (best >= 0 && static_cast<float>(ring - 1) * size > distance) break;
        for (int dz = -ring; dz <= ring; ++dz) {
            const bool edge = dz == -ring || dz == ring;
            for (int dx = -ring; dx <= ring; dx += edge || ring == 0 ? 1 : 2 * ring) {
                const int near = grid.CellAt(px + dx, pz + dz);
                if (!grid.IsWalkable(near)) continue;
                const engine::Vector3 centre = grid.Center(near);
                const float d = std::hypot(centre.x - point.x, centre.z - point.z);
                if (d <= most && (best < 0 || d < distance)) best = near, distance = d;
            }
        }
    }
    return best;
}

engine::Vector3 Horde::PointOf(int cell, const engine::Vector3& point) const {
    const engine::Vector3 centre = grid_->Center(cell);
    const float half = 0.5f * grid_->CellSize() - kSideGap;
    return {std::clamp(point.x, centre.x - half, centre.x + half), centre.y,
            std::clamp(point.z, centre.z - half, centre.z + half)};
}

bool Horde::IsActive(int agent) const {
    return agent >= 0 && static_cast<std::size_t>(agent) < agents_.size() &&
           agents_[static_cast<std::size_t>(agent)].active;
}

bool Horde::SetGoal(const engine::Vector3& goal) {
    if (!grid_) return false;
    // Every creature passes on the same player's position: the first does the work.
    if (hasGoal_ && goal == asked_) return true;
    int cell = grid_->CellAt(goal);
    engine::Vector3 onMesh = goal;
    if (!grid_->IsWalkable(cell)) {
        // Off the horde's floor (in a wall, over a strip cut off from the arena, beyond the
        // mesh's edge): the point of the nearest walkable cell nearest to the goal, so that those
        // who come close head for the goal itself as far as the walls let them.
        float distance = 0.0f;
        cell = NearestWalkable(goal, kGoalSnapCells, distance);
        if (cell < 0) return false;
        onMesh = PointOf(cell, goal);
    }
    goal_ = onMesh;
    goalCell_ = cell;
    asked_ = goal;
    hasGoal_ = true;
    return true;
}

void Horde::SetGoalBody(const engine::Vector3& centre, const engine::Vector3& forward,
                        float halfWidth, float halfLength) {
    const float length = std::hypot(forward.x, forward.z);
    if (!(length > 1e-4f) || !std::isfinite(length) || !std::isfinite(centre.x) ||
        !std::isfinite(centre.z) || !(halfWidth >= 0.0f) || !(halfLength >= 0.0f) ||
        !std::isfinite(halfWidth + halfLength)) {
        hasBody_ = false;
        return;
    }
    hasBody_ = true;
    bodyX_ = centre.x;
    bodyZ_ = centre.z;
    bodyAxisX_ = forward.x / length;
    bodyAxisZ_ = forward.z / length;
    bodyHalfWidth_ = halfWidth;
    bodyHalfLength_ = halfLength;
}

float Horde::DistanceFromBody(int agent) const {
    if (!IsActive(agent)) return 0.0f;
    const Agent& a = agents_[static_cast<std::size_t>(agent)];
    const float ex = a.x - bodyX_, ez = a.z - bodyZ_;
    const float along = std::abs(ex * bodyAxisX_ + ez * bodyAxisZ_) - bodyHalfLength_;
    const float across = std::abs(ex * bodyAxisZ_ - ez * bodyAxisX_) - bodyHalfWidth_;
    return std::hypot(std::max(along, 0.0f), std::max(across, 0.0f));
}

void Horde::Chase(int agent) {
    if (IsActive(agent)) agents_[static_cast<std::size_t>(agent)].chasing = true;
}

void Horde::Stop(int agent) {
    if (IsActive(agent)) agents_[static_cast<std::size_t>(agent)].chasing = false;
}

void Horde::SetMaxSpeed(int agent, float maxSpeed) {
    if (IsActive(agent)) agents_[static_cast<std::size_t>(agent)].maxSpeed = maxSpeed;
}

bool Horde::Shove(int agent, const engine::Vector3& offset) {
    if (!IsActive(agent)) return false;
    Agent& a = agents_[static_cast<std::size_t>(agent)];
    if (!std::isfinite(offset.x) || !std::isfinite(offset.z)) return false;
    // In steps shorter than a cell, so that no wall is stepped over.
    const float length = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (0.5f * grid_->CellSize()))));
    const float sx = offset.x / static_cast<float>(steps),
                sz = offset.z / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i)
        MoveTo(a, a.x + sx, a.z + sz);
    // Knocked back: whatever of its walk went against the shove is gone, so that it does not
    // walk straight back into what shoved it.
    if (length > 1e-6f) {
        const float nx = offset.x / length, nz = offset.z / length;
        const float into = a.vx * nx + a.vz * nz;
        if (into < 0.0f) {
            a.vx -= into * nx;
            a.vz -= into * nz;
        }
    }
    return true;
}

engine::Vector3 Horde::Position(int agent) const {
    if (!IsActive(agent)) return engine::Vector3(0.0f);
    const Agent& a = agents_[static_cast<std::size_t>(agent)];
    return {a.x, a.y, a.z};
}

engine::Vector3 Horde::Velocity(int agent) const {
    if (!IsActive(agent)) return engine::Vector3(0.0f);
    const Agent& a = agents_[static_cast<std::size_t>(agent)];
    return {a.vx, 0.0f, a.vz};
}

// ----- The field -------------------------------------------------------------------------------

void Horde::AdvanceField() {
    const int last = fields_[current_].Goal();
    const bool moved = last < 0 ||
                       std::abs(grid_->X(goalCell_) - grid_->X(last)) >= kGoalCellsMoved ||
                       std::abs(grid_->Z(goalCell_) - grid_->Z(last)) >= kGoalCellsMoved;
    if (!building_ && hasGoal_ && moved && fieldWanted_) {
        fields_[1 - current_].Begin(goalCell_);
        building_ = true;
    }
    if (building_ && fields_[1 - current_].Advance(kFieldCellsPerUpdate)) {
        current_ = 1 - current_;
        building_ = false;
    }
}

void Horde::Heading(const Agent& agent, float& dx, float& dz) const {
    dx = dz = 0.0f;
    const DistanceField& field = fields_[current_];
    const WalkableGrid& grid = *grid_;
    const float here = field.Distance(agent.cell);
    auto towards = [&](float tx, float tz) {
        const float ex = tx - agent.x, ez = tz - agent.z;
        const float length = std::sqrt(ex * ex + ez * ez);
        if (length > 1e-4f) dx = ex / length, dz = ez / length;
    };
    if (field.Goal() >= 0 && grid.IsWalkable(agent.cell) && !(here < DistanceField::kUnreached)) {
        // The field leads nowhere from here: the goal's cell lies on walkable ground that the
        // floor under the horde does not reach (a grid Build made holds one floor, but one given
        // whole to Assign may hold more). Straight at the goal, as near as the walkable cells let
        // it come.
        fieldWanted_ = true;
        towards(goal_.x, goal_.z);
        return;
    }
    if (field.Goal() < 0 || !(here < DistanceField::kUnreached)) {
        // Off the walkable cells (pushed onto the mesh's edge): the best neighbour below.
    } else {
        // Where the walk is about as long as the straight line, nothing stands in the way: it
        // heads straight at the goal, so that the horde comes at it from every side instead of
        // along the few directions the grid's steps take. Behind a wall the walk is longer.
        const engine::Vector3 goalCentre = grid.Center(field.Goal());
        const float straight = std::hypot(goalCentre.x - agent.x, goalCentre.z - agent.z);
        if (here <= kNearGoal ||
            (here <= kOpenRatio * straight + grid.CellSize() && ClearAhead(agent, goal_))) {
            towards(goal_.x, goal_.z);
            return;
        }
    }
    // Down the field: the neighbour nearest to the goal (a diagonal only past open sides).
    fieldWanted_ = true;
    const int x = grid.X(std::max(agent.cell, 0)), z = grid.Z(std::max(agent.cell, 0));
    if (agent.cell < 0) return;
    float best = here;
    int bestCell = -1;
    const bool open[4] = {
        grid.IsWalkable(grid.CellAt(x + 1, z)), grid.IsWalkable(grid.CellAt(x - 1, z)),
        grid.IsWalkable(grid.CellAt(x, z + 1)), grid.IsWalkable(grid.CellAt(x, z - 1))};
    const int steps[8][4] = {{1, 0, 0, 0}, {-1, 0, 1, 1}, {0, 1, 2, 2},  {0, -1, 3, 3},
                             {1, 1, 0, 2}, {1, -1, 0, 3}, {-1, 1, 1, 2}, {-1, -1, 1, 3}};
    for (const auto& s : steps) {
        if (!open[s[2]] || !open[s[3]]) continue;
        const int next = grid.CellAt(x + s[0], z + s[1]);
        const float d = field.Distance(next);
        if (d < best) best = d, bestCell = next;
    }
    if (bestCell < 0) return;
    const engine::Vector3 centre = grid.Center(bestCell);
    towards(centre.x, centre.z);
}

bool Horde::ClearAhead(const Agent& agent, const engine::Vector3& goal) const {
    const WalkableGrid& grid = *grid_;
    const float ex = goal.x - agent.x, ez = goal.z - agent.z;
    const float length = std::sqrt(ex * ex + ez * ez);
    if (length < 1e-4f) return true;
    const float step = 0.5f * grid.CellSize();
    const float reach = std::min(length, kLookAhead);
    for (float t = step; t <= reach; t += step) {
        const int cell = grid.CellAt(
            engine::Vector3(agent.x + ex / length * t, 0.0f, agent.z + ez / length * t));
        if (cell != agent.cell && !grid.IsWalkable(cell)) return false;
    }
    return true;
}

// ----- Moves -----------------------------------------------------------------------------------

float Horde::DepthInBody(const Agent& a, float x, float z) const {
    // In the body's own frame: `along` its length, `across` it.
    const float ex = x - bodyX_, ez = z - bodyZ_;
    const float along = ex * bodyAxisX_ + ez * bodyAxisZ_;
    const float across = ex * bodyAxisZ_ - ez * bodyAxisX_;
    return std::min(bodyHalfLength_ + a.clearance - std::abs(along),
                    bodyHalfWidth_ + a.clearance - std::abs(across));
}

void Horde::KeepOffBody(const Agent& a, float& x, float& z) const {
    const float depth = DepthInBody(a, x, z);
    if (depth <= 0.0f) return;
    if (DepthInBody(a, a.x, a.z) > 0.0f && bodySpeed_ > kParkedBodySpeed) {
        // Already within it: the body came at the agent, and the body's own push (CreaturePush)
        // moves it aside, out of the car's attack volume. It goes no deeper on its own.
        if (depth > DepthInBody(a, a.x, a.z)) x = a.x, z = a.z;
        return;
    }
    // Walking in, or pressed against a body that stands (it crept up on the agent, and the agent's
    // kinematic body would pin it where it stands): out at the nearest side, sliding along it.
    const float ex = x - bodyX_, ez = z - bodyZ_;
    float along = ex * bodyAxisX_ + ez * bodyAxisZ_;
    float across = ex * bodyAxisZ_ - ez * bodyAxisX_;
    const float halfLength = bodyHalfLength_ + a.clearance;
    const float halfWidth = bodyHalfWidth_ + a.clearance;
    if (halfLength - std::abs(along) < halfWidth - std::abs(across)) {
        along = along < 0.0f ? -halfLength : halfLength;
    } else {
        across = across < 0.0f ? -halfWidth : halfWidth;
    }
    x = bodyX_ + along * bodyAxisX_ + across * bodyAxisZ_;
    z = bodyZ_ + along * bodyAxisZ_ - across * bodyAxisX_;
}

void Horde::MoveTo(Agent& a, float x, float z) const {
    if (hasBody_) KeepOffBody(a, x, z);
    const WalkableGrid& grid = *grid_;
    auto open = [&](int cell) { return cell == a.cell || grid.IsWalkable(cell); };
    auto cellAt = [&](float px, float pz) { return grid.CellAt(engine::Vector3(px, 0.0f, pz)); };
    const int ax = grid.X(std::max(a.cell, 0)), az = grid.Z(std::max(a.cell, 0));
    const float size = grid.CellSize();
    // The side of the agent's cell it would cross going to `to` along one axis.
    auto side = [&](float from, float to, int index, float origin) {
        const float low = origin + static_cast<float>(index) * size;
        return to > from ? low + size - kSideGap : low + kSideGap;
    };
    const float originX = grid.Origin().x, originZ = grid.Origin().z;

    int to = cellAt(x, z);
    const bool diagonal = to >= 0 && a.cell >= 0 && grid.X(to) != ax && grid.Z(to) != az;
    bool cornerOpen = true;
    if (diagonal) {
        cornerOpen = grid.IsWalkable(grid.CellAt(grid.X(to), az)) ||
                     grid.IsWalkable(grid.CellAt(ax, grid.Z(to)));
    }
    if (to >= 0 && open(to) && cornerOpen) {
        a.x = x;
        a.z = z;
    } else {
        // Slide: keep what one axis alone allows, and stop short of the closed side on the other.
        const int alongX = cellAt(x, a.z);
        const int alongZ = cellAt(a.x, z);
        float nx = a.x, nz = a.z;
        if (alongX >= 0 && open(alongX)) {
            nx = x;
        } else if (a.cell >= 0) {
            nx = std::clamp(side(a.x, x, ax, originX), std::min(a.x, x), std::max(a.x, x));
        }
        const int afterX = cellAt(nx, z);
        if (alongZ >= 0 && open(alongZ) && afterX >= 0 && open(afterX)) {
            nz = z;
        } else if (a.cell >= 0) {
            nz = std::clamp(side(a.z, z, az, originZ), std::min(a.z, z), std::max(a.z, z));
        }
        a.x = nx;
        a.z = nz;
    }
    const int now = cellAt(a.x, a.z);
    if (now >= 0) {
        a.cell = now;
        // The grid holds the lowest floor; an agent up on another (a crate's top) keeps to its
        // own.
        if (grid.IsWalkable(now) && std::abs(grid.Height(now) - a.y) <= kStepHeight) {
            a.y = grid.Height(now);
        }
    }
}

void Horde::Separate() {
    const WalkableGrid& grid = *grid_;
    const int perBucket = cellsPerBucket_;
    std::fill(bucketStart_.begin(), bucketStart_.end(), 0);
    const int slots = static_cast<int>(agents_.size());
    int placed = 0;
    for (int i = 0; i < slots; ++i) {
        const Agent& a = agents_[static_cast<std::size_t>(i)];
        int bucket = -1;
        if (a.active && a.cell >= 0) {
            bucket = static_cast<int>(
                BucketSlot(grid.X(a.cell) / perBucket, grid.Z(a.cell) / perBucket));
            ++bucketStart_[static_cast<std::size_t>(bucket) + 1];
            ++placed;
        }
        bucketOf_[static_cast<std::size_t>(i)] = bucket;
    }
    for (std::size_t b = 1; b < bucketStart_.size(); ++b)
        bucketStart_[b] += bucketStart_[b - 1];
    // Filled from the back of each bucket's range, which leaves bucketStart_ as it was.
    for (int i = slots - 1; i >= 0; --i) {
        const int bucket = bucketOf_[static_cast<std::size_t>(i)];
        if (bucket < 0) continue;
        // bucketStart_[bucket + 1] is the end of the range; a temporary count walks it down.
        bucketAgents_[static_cast<std::size_t>(
            --bucketStart_[static_cast<std::size_t>(bucket) + 1])] = i;
    }
    // Now bucketStart_[b + 1] is the start of bucket b; its end is bucketStart_[b + 2]. The
    // buckets stay as sorted for both rounds: nobody moves more than a radius in between. A round
    // that pushed nobody moved nobody, and the next would find the same.
    for (int round = 0; round < kSeparationRounds; ++round) {
        if (!SeparationRound(placed)) break;
    }
}

bool Horde::SeparationRound(int placed) {
    const float reach = 2.0f * radius_;
    // The positions in bucket order, so that the look at the neighbours reads them one after
    // the other rather than across every agent's record.
    for (int k = 0; k < placed; ++k) {
        const Agent& o =
            agents_[static_cast<std::size_t>(bucketAgents_[static_cast<std::size_t>(k)])];
        bucketX_[static_cast<std::size_t>(k)] = o.x;
        bucketZ_[static_cast<std::size_t>(k)] = o.z;
    }
    std::fill(pushX_.begin(), pushX_.end(), 0.0f);
    std::fill(pushZ_.begin(), pushZ_.end(), 0.0f);
    // The agents in bucket order too: those of one bucket look through the same nine, worked out
    // once for them. Each agent's pushes still add up in the same order, whatever order the
    // agents take.
    int nearBegin[9], nearEnd[9];
    int nearCount = 0;
    int lastBx = 0, lastBz = 0;
    bool haveNear = false;
    for (int self = 0; self < placed; ++self) {
        const int i = bucketAgents_[static_cast<std::size_t>(self)];
        const Agent& a = agents_[static_cast<std::size_t>(i)];
        const int bx = grid_->X(a.cell) / cellsPerBucket_, bz = grid_->Z(a.cell) / cellsPerBucket_;
        if (!haveNear || bx != lastBx || bz != lastBz) {
            // The nine buckets round it, each table slot once (two may hash to the same slot).
            std::uint32_t near[9];
            nearCount = 0;
            for (int nz = bz - 1; nz <= bz + 1; ++nz) {
                for (int nx = bx - 1; nx <= bx + 1; ++nx) {
                    const std::uint32_t slot = BucketSlot(nx, nz);
                    if (std::find(near, near + nearCount, slot) != near + nearCount) continue;
                    const auto b = static_cast<std::size_t>(slot);
                    near[nearCount] = slot;
                    nearBegin[nearCount] = bucketStart_[b + 1];
                    nearEnd[nearCount] = b + 2 < bucketStart_.size() ? bucketStart_[b + 2] : placed;
                    ++nearCount;
                }
            }
            lastBx = bx;
            lastBz = bz;
            haveNear = true;
        }
        const float ax = bucketX_[static_cast<std::size_t>(self)];
        const float az = bucketZ_[static_cast<std::size_t>(self)];
        // First which of them are within reach, without a branch per candidate (in a pile most
        // are not, and which are is past guessing), then their pushes, in the order they came.
        const float reach2 = reach * reach;
        int* within = within_.data();
        int found = 0;
        for (int n = 0; n < nearCount; ++n) {
            for (int k = nearBegin[n]; k < nearEnd[n]; ++k) {
                const float ex = ax - bucketX_[static_cast<std::size_t>(k)];
                const float ez = az - bucketZ_[static_cast<std::size_t>(k)];
                const float d2 = ex * ex + ez * ez;
                within[found] = k;
                found += static_cast<int>(!(d2 >= reach2)) & static_cast<int>(k != self);
            }
        }
        float px = 0.0f, pz = 0.0f;
        for (int w = 0; w < found; ++w) {
            const int k = within[w];
            const float ex = ax - bucketX_[static_cast<std::size_t>(k)];
            const float ez = az - bucketZ_[static_cast<std::size_t>(k)];
            const float d = std::sqrt(ex * ex + ez * ez);
            if (d < 1e-4f) {
                // On the same spot: apart along a direction their slots decide.
                const int j = bucketAgents_[static_cast<std::size_t>(k)];
                const float angle = static_cast<float>(std::min(i, j)) * 2.39996f;
                const float sign = i < j ? 0.5f : -0.5f;
                px += std::cos(angle) * sign * reach;
                pz += std::sin(angle) * sign * reach;
                continue;
            }
            // Each of the two takes half of the overlap.
            const float share = 0.5f * (reach - d) / d;
            px += ex * share;
            pz += ez * share;
        }
        pushX_[static_cast<std::size_t>(i)] = px;
        pushZ_[static_cast<std::size_t>(i)] = pz;
    }
    bool pushed = false;
    const int slots = static_cast<int>(agents_.size());
    for (int i = 0; i < slots; ++i) {
        Agent& a = agents_[static_cast<std::size_t>(i)];
        const float px = pushX_[static_cast<std::size_t>(i)];
        const float pz = pushZ_[static_cast<std::size_t>(i)];
        if (!a.active || (px == 0.0f && pz == 0.0f)) continue;
        pushed = true;
        // A push is never more than a radius, however many press on the agent.
        const float length = std::sqrt(px * px + pz * pz);
        const float scale = length > radius_ ? radius_ / length : 1.0f;
        MoveTo(a, a.x + px * scale, a.z + pz * scale);
        // Pressed back, it stops walking into the others: a queue forms instead of a pile.
        const float nx = px / length, nz = pz / length;
        const float into = a.vx * nx + a.vz * nz;
        if (into < 0.0f) {
            a.vx -= into * nx;
            a.vz -= into * nz;
        }
        a.pressX = nx;
        a.pressZ = nz;
    }
    return pushed;
}

void Horde::Update(float dt) {
    if (!grid_ || !(dt > 0.0f) || activeCount_ == 0) return;
    if (hasBody_) {
        bodySpeed_ = hadBody_ ? std::hypot(bodyX_ - lastBodyX_, bodyZ_ - lastBodyZ_) / dt : 0.0f;
        lastBodyX_ = bodyX_;
        lastBodyZ_ = bodyZ_;
    }
    hadBody_ = hasBody_;
    AdvanceField();
    fieldWanted_ = false;
    for (Agent& a : agents_) {
        if (!a.active) continue;
        float hx = 0.0f, hz = 0.0f;
        if (a.chasing) Heading(a, hx, hz);
        // Held up by others right in its way (a queue behind the front of the horde): it turns
        // aside, to the side the press leaves open, so that the horde spreads round its goal
        // instead of lining up.
        const float against = hx * a.pressX + hz * a.pressZ;
        if (against < -kHeldUp) {
            float side = hx * a.pressZ - hz * a.pressX;
            if (std::abs(side) < 0.2f) side = (&a - agents_.data()) % 2 == 0 ? 1.0f : -1.0f;
            const float c = kTurnAsideCos, s = side > 0.0f ? kTurnAsideSin : -kTurnAsideSin;
            const float tx = hx * c - hz * s, tz = hx * s + hz * c;
            hx = tx;
            hz = tz;
        }
        a.pressX = a.pressZ = 0.0f;
        // Towards the wanted velocity, no faster than the agent's acceleration allows.
        float wx = hx * a.maxSpeed - a.vx, wz = hz * a.maxSpeed - a.vz;
        const float change = std::sqrt(wx * wx + wz * wz);
        const float most = a.maxAcceleration * dt;
        if (change > most) wx *= most / change, wz *= most / change;
        a.vx += wx;
        a.vz += wz;
        const float oldX = a.x, oldZ = a.z;
        MoveTo(a, a.x + a.vx * dt, a.z + a.vz * dt);
        // A wall in the way takes the part of the velocity that went into it.
        const float movedX = (a.x - oldX) / dt, movedZ = (a.z - oldZ) / dt;
        if (std::abs(movedX) < std::abs(a.vx)) a.vx = movedX;
        if (std::abs(movedZ) < std::abs(a.vz)) a.vz = movedZ;
    }
    Separate();
}

}  // namespace creature_ai
