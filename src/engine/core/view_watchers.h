#pragma once
// Whether anything looks at how a world's scenery appears: a window that draws it, a test or a
// tool that reads the colours. A headless run draws nothing, so work whose only effect is on
// the picture (the orbit camera turning the walls in its way see-through) may be skipped while
// nobody watches; nothing that the game's rules read may depend on such work.
//
//   engine::ViewWatchers::Of(world).Add();        // a window opens: the picture is kept up
//   if (engine::ViewWatchers::AnyIn(world)) FadeObstacle();
//   engine::ViewWatchers::Of(world).Remove();     // it closes again
//
// The count lives among the world's services; reading it allocates nothing.

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {

class ViewWatchers {
public:
    static ViewWatchers& Of(World& world) {
        return world.GetServices().FindOrEmplace<ViewWatchers>();
    }
    static bool AnyIn(const World& world) {
        const auto* watchers = world.GetServices().Find<ViewWatchers>();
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
