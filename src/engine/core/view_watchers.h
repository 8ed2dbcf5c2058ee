#pragma once
// Whether anything looks at how a world's scenery appears: a window that draws it, a test or a
// tool that reads the colours. While nobody does, work whose only effect is on the picture (the
// orbit camera turning the walls in its way see-through, the car's wheels turning) is skipped.
//
//   engine::ViewWatchers::Of(world).Add();        // a window opens: the picture is kept up
//   if (engine::ViewWatchers::AnyIn(world)) FadeObstacle();
//   engine::ViewWatchers::Of(world).Remove();     // it closes again

#include "engine/core/watcher_count.h"

namespace engine {

using ViewWatchers = WatcherCount<struct ViewWatchersTag>;

}  // namespace engine
