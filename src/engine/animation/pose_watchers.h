#pragma once
// Whether anything looks at the poses of a world's animated figures: a window that draws them, a
// test or a tool that reads their parts. While nobody does, a figure that moves only for the eye
// (a creature's walk and sway) may leave its parts where they are and keep just what it needs to
// pose them at once when asked.
//
//   engine::PoseWatchers::Of(world).Add();        // a window opens: figures pose every frame
//   if (engine::PoseWatchers::AnyIn(world)) Pose();
//   engine::PoseWatchers::Of(world).Remove();     // it closes again

#include "engine/core/watcher_count.h"

namespace engine {

using PoseWatchers = WatcherCount<struct PoseWatchersTag>;

}  // namespace engine
