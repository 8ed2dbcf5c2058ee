#pragma once
// Keeping the graphics driver loaded for the life of the process in builds with LeakSanitizer.
// SDL unloads libEGL, and Mesa's driver with it, when its last GL window closes. The driver's
// globals vanish with its data while the heap blocks they pointed to stay, and LeakSanitizer
// reports those blocks at exit as leaks from unknown modules, which no suppression can name:
// their stacks end in the code that went. Kept loaded, the blocks stay reachable from the
// driver's globals, so a sanitizer run reports only leaks of the program's own.
//
//   KeepDriverLibrariesLoaded();   // once a GL context is made (the window does it)
//
// Without LeakSanitizer it does nothing: a game's libraries may go as SDL likes. With it, the
// program also carries LeakSanitizer's one suppression for windowed runs: libdbus's buffer, kept
// for the life of the process by SDL's X11 driver. Every other leak is reported. And it leaves
// the driver's dynamic thread-local blocks unsearched, which LeakSanitizer can crash on at exit
// (see the .cpp).

namespace engine {

// Marks every library loaded so far (the driver's among them) as never to be unloaded.
void KeepDriverLibrariesLoaded();

}  // namespace engine
