#pragma once
// The web page the browser build runs in: the few things a page does differently from a
// desktop process. Elsewhere (the desktop) kInBrowser is false and these do nothing.
//
//   if (engine::browser::kInBrowser) {
//       engine::browser::RunEachFrame([&] { return StepOnce(); });   // returns to the page
//       return;
//   }
//   prefs.SetSavedHandler(engine::browser::SyncStorage);              // saves outlive a reload
//   engine::browser::ExposeToPage(game);                              // Module.hsQuery(...)
//
// The page (web/pre.js) mounts the browser's persistent storage (IndexedDB) on the data folder
// and reads it back before main starts; SyncStorage copies the folder's files back to it, in the
// background. A page runs one game, so what is handed to the page lives as long as the page.

#include <functional>

#include <SDL.h>

namespace engine {
class Engine;
}

namespace engine::browser {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

// The page's device motion (web/pre.js) arrives as SDL sensor readings from this sensor, and
// the screen's turns as SDL display orientation events; the windowed runner takes the sensor up
// as the accelerometer at its first reading. Browsers without device motion (desktops) send
// none, and the tilt follows the mouse as it does on a desktop.
inline constexpr SDL_SensorID kMotionSensor = 0x7e57;

// Calls `frame` once per animation frame of the page, until it returns false, and returns to
// the browser at once: the browser's event loop must run between frames. What `frame` works
// with must outlive the caller: the caller's own locals are gone by the first frame (the stack
// is unwound back to main's, whose locals stay, since main never returns in a page).
void RunEachFrame(std::function<bool()> frame);

// Lets the page read the game's state with the automation's expressions, for its tests:
// Module.hsQuery("position:Vehicle") gives the text an `expect` would compare ("" with the reason
// in the console when the expression cannot be read).
void ExposeToPage(Engine& engine);

// Writes the data folder to the browser's persistent storage. A sync asked for while one is
// under way runs once that one has finished.
void SyncStorage();

}  // namespace engine::browser
