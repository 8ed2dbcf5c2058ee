#pragma once
// Whether anything looks at the poses of a world's animated figures: a window that draws them, a
// test or a tool that reads their parts. A headless run draws nothing, so a figure that moves
// only for the eye (a creature's walk and sway) may leave its parts where they are and keep just
// what it needs to pose them at once when asked; nothing that the game's rules read may depend
// on such poses.
//
//   engine::PoseWatchers::Of(world).Add();        // a window opens: figures pose every frame
//   if (engine::PoseWatchers::AnyIn(world)) Pose();
//   engine::PoseWatchers::Of(world).Remove();     // it closes again
//
// The count lives among the world's services; reading it allocates nothing.

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {

class PoseWatchers {
public:
    static PoseWatchers& Of(World& world) {
        return world.GetServices().FindOrEmplace<PoseWatchers>();
    }
    static bool AnyIn(const World& world) {
        const auto* watchers = world.GetServices().Find<PoseWatchers>();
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
