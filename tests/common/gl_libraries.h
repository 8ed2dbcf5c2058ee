#pragma once

namespace test {

// SDL unloads libEGL, and with it Mesa's driver, when its last GL window closes. Mesa's global
// state then vanishes with the driver's data segment while the heap blocks it pointed to stay,
// and LeakSanitizer reports them as leaks from unknown modules that no suppression can name.
// Marking every library loaded so far as never to be unloaded keeps that state reachable, so a
// sanitizer run reports only real leaks. Call it once a GL window is open.
void KeepLoadedLibrariesLoaded();

}  // namespace test
