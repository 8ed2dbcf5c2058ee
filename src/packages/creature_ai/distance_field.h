#pragma once
// The distances, along the walkable area, from every walkable cell of a WalkableGrid to one goal
// cell: the field that a horde chasing one target follows downhill. Steps go to the eight
// neighbours (a diagonal only where both cells beside it are walkable too, so that no step cuts
// a wall's corner), and distances are those of such walks, within a few per cent of the
// straight line.
//
// A field is worked out a slice at a time, so that its cost spreads over frames:
//
//   creature_ai::DistanceField field;
//   field.Reset(grid);                     // room for the grid's cells; allocates
//   field.Begin(goalCell);
//   while (!field.Advance(4000)) { ...next frame... }   // at most 4000 cells a call
//   float metres = field.Distance(cell);    // kUnreached where the goal cannot be walked to
//
// Begin and Advance allocate nothing. The grid must outlive the field.

#include <cstdint>
#include <limits>
#include <vector>

namespace creature_ai {

class WalkableGrid;

class DistanceField {
public:
    static constexpr float kUnreached = std::numeric_limits<float>::infinity();

    void Reset(const WalkableGrid& grid);
    // Starts a field towards `goalCell`, which must be a walkable cell of the grid (else the
    // field reaches nothing and is complete at once).
    void Begin(int goalCell);
    // Settles up to `budget` more cells; true once the field is complete.
    bool Advance(int budget);
    bool Complete() const { return complete_; }
    int Goal() const { return goal_; }

    // Metres from the cell to the goal; kUnreached for cells it cannot reach (or off the grid,
    // or before the field is complete).
    float Distance(int cell) const {
        if (cell < 0 || static_cast<std::size_t>(cell) >= cost_.size()) return kUnreached;
        const std::uint32_t c = cost_[static_cast<std::size_t>(cell)];
        return c == kNone ? kUnreached : static_cast<float>(c) * metresPerUnit_;
    }

private:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    // Steps in whole units: 10 straight, 14 diagonal (√2 within 1 %).
    static constexpr std::uint32_t kStraight = 10, kDiagonal = 14;

    // Cells reached by straight steps and by diagonal ones, each in the order of their cost:
    // Dijkstra's order comes from taking the cheaper head of the two. A cell enters each queue
    // at most once, so each holds at most every cell. An entry is the cell's number (under
    // 2^20: kMaxCellsPerSide squared) with, in the top 12 bits, the cost it was queued with:
    // the queues' live entries never lie more than a few steps apart, so those bits order them.
    // An entry whose cost no longer matches its cell's was overtaken by a cheaper way and is
    // passed over, so no cell needs a mark of its own once settled.
    struct Queue {
        std::vector<std::uint32_t> entries;
        std::size_t head = 0, tail = 0;
        bool Empty() const { return head == tail; }
    };
    static constexpr int kCellBits = 20;
    static constexpr std::uint32_t kCellMask = (1u << kCellBits) - 1u;
    void Push(Queue& queue, int cell, std::uint32_t cost);

    const WalkableGrid* grid_ = nullptr;
    int width_ = 0;
    // For each cell, a bit per step that leads to a walkable cell (the order of kSteps in the
    // .cpp), worked out once in Reset so that Advance reads one byte a cell.
    std::vector<std::uint8_t> steps_;
    std::vector<std::uint32_t> cost_;
    Queue straight_, diagonal_;
    float metresPerUnit_ = 0.0f;
    int goal_ = -1;
    bool complete_ = true;
};

}  // namespace creature_ai
