/*
 * Runs a frame's systems phase by phase, each phase holding its systems in a vector whose order is
 * the running order. Add, AddFirst and Remove may be called from inside a running system: a depth
 * counter then holds additions back and turns removals into marks, and the outermost Run applies
 * both through Settle as it ends. Outside a run they take effect at once.
 */
#include "engine/core/frame_loop.h"

#include <algorithm>
#include <chrono>

namespace engine {

const char* ToString(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "input";
        case FramePhase::Interface:
            return "interface";
        case FramePhase::Start:
            return "start";
        case FramePhase::Fixed:
            return "fixed";
        case FramePhase::Update:
            return "update";
        case FramePhase::DelayedCalls:
            return "delayed calls";
        case FramePhase::Routines:
            return "routines";
        case FramePhase::LateUpdate:
            return "late update";
        case FramePhase::Loads:
            return "loads";
        case FramePhase::Destroys:
            return "destroys";
        case FramePhase::Draw:
            return "draw";
        case FramePhase::EndFrame:
            return "end of frame";
    }
    return "?";
}

FrameLoop::SystemId FrameLoop::Add(FramePhase phase, std::string name, System system) {
    return Insert({nextId_++, phase, std::move(name), std::move(system), false, false});
}

// Each such system goes to the very front, so of two added this way to one phase the later runs
// first.
FrameLoop::SystemId FrameLoop::AddFirst(FramePhase phase, std::string name, System system) {
    return Insert({nextId_++, phase, std::move(name), std::move(system), false, true});
}

FrameLoop::SystemId FrameLoop::Insert(Entry entry) {
    // Copied first, because both branches below move the entry away.
    const SystemId id = entry.id;
    // A running system's own storage must not move under it: while a phase runs, additions wait.
    if (running_ > 0) {
        added_.push_back(std::move(entry));
        return id;
    }
    auto& systems = phases_[static_cast<std::size_t>(entry.phase)];
    if (entry.first) {
        systems.insert(systems.begin(), std::move(entry));
    } else {
        systems.push_back(std::move(entry));
    }
    return id;
}

void FrameLoop::Remove(SystemId id) {
    for (auto& systems : phases_) {
        for (Entry& e : systems) {
            // Marked, not erased: a system may remove itself, and its function must outlive the
            // call.
            if (e.id == id) e.removed = true;
        }
    }
    // A waiting addition is not being run, so it can be erased at once and never reaches its
    // phase.
    std::erase_if(added_, [id](const Entry& e) { return e.id == id; });
    removals_ = true;
    if (running_ == 0) Settle();
}

void FrameLoop::Settle() {
    if (removals_) {
        for (auto& systems : phases_)
            std::erase_if(systems, [](const Entry& e) { return e.removed; });
        removals_ = false;
    }
    // No phase runs now, so Insert puts each straight in (and leaves added_ alone).
    for (Entry& e : added_)
        Insert(std::move(e));
    added_.clear();
}

void FrameLoop::Run(FramePhase phase, float seconds) {
    ++running_;
    for (Entry& e : phases_[static_cast<std::size_t>(phase)]) {
        if (e.removed) continue;
        if (!timing_) {
            e.run(seconds);
            continue;
        }
        const auto begin = std::chrono::steady_clock::now();
        e.run(seconds);
        e.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    // A system may call Run itself: with one run nested in another, running_ goes 1, 2, 1, 0, and
    // only that last step settles, when no loop is walking a vector any more.
    if (--running_ == 0 && (removals_ || !added_.empty())) Settle();
}

std::vector<std::string_view> FrameLoop::Names(FramePhase phase) const {
    std::vector<std::string_view> names;
    for (const Entry& e : phases_[static_cast<std::size_t>(phase)]) {
        if (!e.removed) names.emplace_back(e.name);
    }
    return names;
}

void FrameLoop::SetTiming(bool timing) {
    timing_ = timing;
    for (auto& systems : phases_) {
        for (Entry& e : systems)
            e.seconds = 0.0;
    }
}

// Adds up same-named systems across phases: 0.25 and 0.5 seconds give 0.75. A removed system's
// time goes with its entry.
double FrameLoop::SecondsIn(std::string_view name) const {
    double total = 0.0;
    for (const auto& systems : phases_) {
        for (const Entry& e : systems) {
            if (e.name == name) total += e.seconds;
        }
    }
    return total;
}

}  // namespace engine
