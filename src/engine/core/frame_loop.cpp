#include "engine/core/frame_loop.h"

#include <algorithm>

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
    const SystemId id = nextId_++;
    Entry entry{id, phase, std::move(name), std::move(system), false};
    // A running system's own storage must not move under it: while a phase runs, additions wait.
    if (running_ > 0) {
        added_.push_back(std::move(entry));
    } else {
        phases_[static_cast<std::size_t>(phase)].push_back(std::move(entry));
    }
    return id;
}

FrameLoop::SystemId FrameLoop::AddFirst(FramePhase phase, std::string name, System system) {
    const SystemId id = nextId_++;
    Entry entry{id, phase, std::move(name), std::move(system), false};
    if (running_ > 0) {
        added_.push_back(std::move(entry));
        added_.back().first = true;
    } else {
        auto& systems = phases_[static_cast<std::size_t>(phase)];
        systems.insert(systems.begin(), std::move(entry));
    }
    return id;
}

void FrameLoop::Remove(SystemId id) {
    for (auto& systems : phases_) {
        for (Entry& e : systems) {
            if (e.id == id) e.removed = true;
        }
    }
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
    for (Entry& e : added_) {
        auto& systems = phases_[static_cast<std::size_t>(e.phase)];
        if (e.first) {
            systems.insert(systems.begin(), std::move(e));
        } else {
            systems.push_back(std::move(e));
        }
    }
    added_.clear();
}

void FrameLoop::Run(FramePhase phase, float seconds) {
    ++running_;
    for (Entry& e : phases_[static_cast<std::size_t>(phase)]) {
        if (!e.removed) e.run(seconds);
    }
    if (--running_ == 0 && (removals_ || !added_.empty())) Settle();
}

std::vector<std::string_view> FrameLoop::Names(FramePhase phase) const {
    std::vector<std::string_view> names;
    for (const Entry& e : phases_[static_cast<std::size_t>(phase)]) {
        if (!e.removed) names.emplace_back(e.name);
    }
    return names;
}

}  // namespace engine
