#pragma once
// The game's window and its OpenGL 3.3 core context (GLES 3.0 on phones), through SDL2.
//
//   engine::Window window;
//   if (!window.Open({.title = "Horde Smash", .offscreen = offscreen}, error)) ...;
//   while (window.PollEvents([&](const SDL_Event& e) { input.Feed(e); })) {
//       game.Step();            // renders, then window.SwapBuffers()
//   }
//
// The window takes care of some keys and events itself, before passing every event on:
//   resize    the drawable size (Size()) follows; the renderer reads it each frame
//   F11       fullscreen on and off (desktop windows only)
//   F12       calls the screenshot handler, when one is set
//   quit      closing the window or the app's quit event: PollEvents returns false from then on
//
// Offscreen runs (tests, CI screenshots) get a hidden window on SDL's "offscreen" video driver,
// which makes a real GL context with no display; the driver is picked through SDL_VIDEODRIVER
// unless the environment already names one (Xvfb runs set "x11").

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/math.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Horde Smash";
    int width = 1280;  // window size, in screen units (drawable pixels may be more on HiDPI)
    int height = 720;
    bool vsync = true;
    bool offscreen = false;
};

class Window {
public:
    Window() = default;
    ~Window() { Close(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL's video, opens the window and makes its context current. False with `error`
    // when SDL, the window or the context cannot be had (no display, no GL 3.3).
    bool Open(const WindowSettings& settings, std::string& error);
    bool IsOpen() const { return window_ != nullptr; }
    // Destroys the context and the window; anything holding GL objects must be gone first.
    void Close();

    // Handles this frame's events (see the top of this file), passing each to `onEvent`.
    // Returns false once quitting was asked for.
    bool PollEvents(const std::function<void(const SDL_Event&)>& onEvent = {});
    bool QuitRequested() const { return quitRequested_; }

    // Shows the frame drawn since the last call (waits for the display when vsync is on).
    void SwapBuffers();
    // Wall time between the last two SwapBuffers calls: the frame time the player sees.
    double FrameSeconds() const { return frameSeconds_; }

    // Drawable size in pixels.
    glm::ivec2 Size() const;
    // The size in screen units, as SDL's mouse events count: less than Size() on a HiDPI
    // screen, whose drawable has several pixels to a unit.
    glm::ivec2 PointSize() const;
    // Asks for a new size. Offscreen windows take it at once; a desktop window's size changes
    // when the window manager agrees, seen at the next PollEvents.
    void SetSize(int width, int height);

    bool Vsync() const { return vsync_; }
    // Vsync on or off; false (and logged) when the driver will not change it.
    bool SetVsync(bool on);
    bool Fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);

    bool Offscreen() const { return settings_.offscreen; }
    // True while the window is minimised (an app sent to the background on a phone).
    bool Minimized() const;
    // The refresh rate of the display the window is on, in Hz; 60 when the display does not
    // say (offscreen drivers, some remote displays).
    int RefreshRate() const;
    // Called when F12 is pressed. Take the screenshot after the frame is drawn and before
    // SwapBuffers (see screenshot.h).
    void SetScreenshotHandler(std::function<void()> handler) {
        screenshotHandler_ = std::move(handler);
    }

    SDL_Window* Handle() const { return window_; }

private:
    void HandleEvent(const SDL_Event& event);
    bool CreateSdlWindow(int width, int height, std::string& error);

    WindowSettings settings_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;    // SDL_GLContext
    glm::ivec2 surfaceSize_{0};  // what the window was made with (offscreen surfaces keep it)
    bool videoStarted_ = false;
    bool quitRequested_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
    std::function<void()> screenshotHandler_;
    std::chrono::steady_clock::time_point lastSwap_{};
    double frameSeconds_ = 0.0;
};

}  // namespace engine
