#include "packages/creature_ai/distance_field.h"

#include <algorithm>
#include <cassert>

#include "packages/creature_ai/walkable_grid.h"

namespace creature_ai {

namespace {

// The eight steps: four straight, then four diagonal, each diagonal with the two straight steps
// beside it that must both be open.
struct Step {
    int dx, dz;
    int besideA, besideB;  // indices of straight steps; -1 for a straight step
};
constexpr Step kSteps[8] = {{1, 0, -1, -1}, {-1, 0, -1, -1}, {0, 1, -1, -1}, {0, -1, -1, -1},
                            {1, 1, 0, 2},   {1, -1, 0, 3},   {-1, 1, 1, 2},  {-1, -1, 1, 3}};

}  // namespace

void DistanceField::Reset(const WalkableGrid& grid) {
    grid_ = &grid;
    width_ = grid.Width();
    const auto cells = static_cast<std::size_t>(grid.CellCount());
    assert(cells <= kCellMask + 1u && "a grid's cells are numbered within an entry's cell bits");
    steps_.assign(cells, 0);
    for (int cell = 0; cell < grid.CellCount(); ++cell) {
        if (!grid.IsWalkable(cell)) continue;
        const int x = grid.X(cell), z = grid.Z(cell);
        std::uint8_t open = 0;
        for (int i = 0; i < 8; ++i) {
            const Step& s = kSteps[i];
            if (!grid.IsWalkable(grid.CellAt(x + s.dx, z + s.dz))) continue;
            if (s.besideA >= 0 && (!(open & (1u << s.besideA)) || !(open & (1u << s.besideB)))) {
                continue;
            }
            open = static_cast<std::uint8_t>(open | (1u << i));
        }
        steps_[static_cast<std::size_t>(cell)] = open;
    }
    cost_.assign(cells, kNone);
    straight_.entries.assign(cells, 0);
    diagonal_.entries.assign(cells, 0);
    metresPerUnit_ = grid.CellSize() / static_cast<float>(kStraight);
    goal_ = -1;
    complete_ = true;
}

void DistanceField::Begin(int goalCell) {
    std::fill(cost_.begin(), cost_.end(), kNone);
    straight_.head = straight_.tail = diagonal_.head = diagonal_.tail = 0;
    goal_ = goalCell;
    complete_ = !grid_ || !grid_->IsWalkable(goalCell);
    if (complete_) return;
    Push(straight_, goalCell, 0);
}

void DistanceField::Push(Queue& queue, int cell, std::uint32_t cost) {
    cost_[static_cast<std::size_t>(cell)] = cost;
    queue.entries[queue.tail++] = static_cast<std::uint32_t>(cell) | cost << kCellBits;
}

bool DistanceField::Advance(int budget) {
    if (complete_) return true;
    while (budget > 0) {
        // The cheaper head of the two queues (their costs' low bits, compared round the clock);
        // an entry overtaken by a cheaper way is skipped.
        Queue* from = nullptr;
        if (!straight_.Empty()) from = &straight_;
        if (!diagonal_.Empty() &&
            (!from ||
             static_cast<std::int32_t>((diagonal_.entries[diagonal_.head] & ~kCellMask) -
                                       (straight_.entries[straight_.head] & ~kCellMask)) < 0)) {
            from = &diagonal_;
        }
        if (!from) {
            complete_ = true;
            return true;
        }
        const std::uint32_t entry = from->entries[from->head++];
        const std::uint32_t cell = entry & kCellMask;
        const std::uint32_t here = cost_[cell];
        if ((here << kCellBits) != (entry & ~kCellMask)) continue;
        --budget;
        const std::uint8_t open = steps_[static_cast<std::size_t>(cell)];
        for (int i = 0; i < 8; ++i) {
            if (!(open & (1u << i))) continue;
            const int next = static_cast<int>(cell) + kSteps[i].dx + kSteps[i].dz * width_;
            const auto n = static_cast<std::size_t>(next);
            const bool straight = i < 4;
            const std::uint32_t cost = here + (straight ? kStraight : kDiagonal);
            // A settled cell costs no more than `here`, so it is never queued again.
            if (cost >= cost_[n]) continue;
            Push(straight ? straight_ : diagonal_, next, cost);
        }
    }
    return complete_;
}

}  // namespace creature_ai
