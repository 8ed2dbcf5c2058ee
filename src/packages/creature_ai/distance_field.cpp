#include "packages/creature_ai/distance_field.h"

#include <algorithm>

#include "packages/creature_ai/walkable_grid.h"

namespace creature_ai {

void DistanceField::Reset(const WalkableGrid& grid) {
    grid_ = &grid;
    const auto cells = static_cast<std::size_t>(grid.CellCount());
    cost_.assign(cells, kNone);
    settled_.assign(cells, 0);
    straight_.cells.assign(cells, 0);
    diagonal_.cells.assign(cells, 0);
    metresPerUnit_ = grid.CellSize() / static_cast<float>(kStraight);
    goal_ = -1;
    complete_ = true;
}

void DistanceField::Begin(int goalCell) {
    std::fill(cost_.begin(), cost_.end(), kNone);
    std::fill(settled_.begin(), settled_.end(), 0);
    straight_.head = straight_.tail = diagonal_.head = diagonal_.tail = 0;
    goal_ = goalCell;
    complete_ = !grid_ || !grid_->IsWalkable(goalCell);
    if (complete_) return;
    Push(straight_, goalCell, 0);
}

void DistanceField::Push(Queue& queue, int cell, std::uint32_t cost) {
    cost_[static_cast<std::size_t>(cell)] = cost;
    queue.cells[queue.tail++] = cell;
}

bool DistanceField::Advance(int budget) {
    if (complete_) return true;
    const WalkableGrid& grid = *grid_;
    const int width = grid.Width();
    while (budget > 0) {
        // The cheaper head of the two queues; a cell already settled (queued twice) is skipped.
        Queue* from = nullptr;
        if (!straight_.Empty()) from = &straight_;
        if (!diagonal_.Empty() &&
            (!from || cost_[static_cast<std::size_t>(diagonal_.cells[diagonal_.head])] <
                          cost_[static_cast<std::size_t>(straight_.cells[straight_.head])])) {
            from = &diagonal_;
        }
        if (!from) {
            complete_ = true;
            return true;
        }
        const int cell = from->cells[from->head++];
        if (settled_[static_cast<std::size_t>(cell)]) continue;
        settled_[static_cast<std::size_t>(cell)] = 1;
        --budget;
        const std::uint32_t here = cost_[static_cast<std::size_t>(cell)];
        const int x = cell % width, z = cell / width;
        const bool open[4] = {
            grid.IsWalkable(grid.CellAt(x + 1, z)), grid.IsWalkable(grid.CellAt(x - 1, z)),
            grid.IsWalkable(grid.CellAt(x, z + 1)), grid.IsWalkable(grid.CellAt(x, z - 1))};
        const int straightSteps[4] = {cell + 1, cell - 1, cell + width, cell - width};
        for (int i = 0; i < 4; ++i) {
            const int next = straightSteps[i];
            if (!open[i] || settled_[static_cast<std::size_t>(next)]) continue;
            if (here + kStraight < cost_[static_cast<std::size_t>(next)]) {
                Push(straight_, next, here + kStraight);
            }
        }
        // Diagonals: +x+z, +x-z, -x+z, -x-z, each needing both cells beside it.
        const int diagonalSteps[4][3] = {{0, 2, cell + 1 + width},
                                         {0, 3, cell + 1 - width},
                                         {1, 2, cell - 1 + width},
                                         {1, 3, cell - 1 - width}};
        for (const auto& d : diagonalSteps) {
            if (!open[d[0]] || !open[d[1]]) continue;
            const int next = d[2];
            if (!grid.IsWalkable(next) || settled_[static_cast<std::size_t>(next)]) continue;
            if (here + kDiagonal < cost_[static_cast<std::size_t>(next)]) {
                Push(diagonal_, next, here + kDiagonal);
            }
        }
    }
    return complete_;
}

}  // namespace creature_ai
