#pragma once
// A per-world count of what watches one kind of work that only the eye sees: a window that
// draws, a test or a tool that reads the result. Headless runs draw nothing, so such work may be
// skipped while the count is zero; nothing that the game's rules read may depend on it. Each kind
// is its own type (the tag), so each has its own count among the world's services:
//
//   using PoseWatchers = WatcherCount<struct PoseWatchersTag>;
//   PoseWatchers::Of(world).Add();        // a window opens
//   if (PoseWatchers::AnyIn(world)) Pose();
//   PoseWatchers::Of(world).Remove();     // it closes again
//
// Reading the count allocates nothing.

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {

template <class Tag>
class WatcherCount {
public:
    static WatcherCount& Of(World& world) {
        return world.GetServices().FindOrEmplace<WatcherCount>();
    }
    static bool AnyIn(const World& world) {
        const auto* watchers = world.GetServices().Find<WatcherCount>();
        return watchers && watchers->count_ > 0;
    }

    void Add() { ++count_; }
    void Remove() {
        if (count_ > 0) --count_;
    }

private:
    int count_ = 0;
};

}  // namespace engine
