/*
 * Owns SDL's video subsystem, a window and its OpenGL context, and turns events into quit, resize,
 * fullscreen and screenshot actions. Open builds the three in that order and Close takes them down
 * in reverse, also after an Open that failed partway. A hidden offscreen window is resized by
 * replacement: SetSize makes a new one and carries the context across.
 */
#include "engine/render/window.h"

#include <cstdlib>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/driver_libraries.h"
#include "engine/render/gl.h"

namespace engine {
namespace {

#if defined(HS_GLES)
constexpr bool kDesktop = false;
#else
constexpr bool kDesktop = true;
#endif

// SDL needs its video started to accept these, and reads them while creating the window and the
// context. Open therefore calls this between the two steps.
void SetContextAttributes() {
#if defined(HS_GLES)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

bool Window::Open(const WindowSettings& settings, std::string& error) {
    if (window_) {
        error = "the window is already open";
        return false;
    }
    // Clears what an earlier opening left behind, so that a reopened window does not start out
    // with a quit already requested.
    settings_ = settings;
    quitRequested_ = false;
    fullscreen_ = false;
    if (settings_.offscreen) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // SDL picks its driver when video starts, so the variable must be set before that. A
        // driver already named in the environment wins; an empty value counts as none.
        if (!driver || !*driver) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("SDL could not start its video: {}", SDL_GetError());
        return false;
    }
    // From here on a failure goes through Close, which stops the video only when this is set.
    videoStarted_ = true;
    SetContextAttributes();
    if (!CreateSdlWindow(settings_.width, settings_.height, error)) {
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = fmt::format("no OpenGL 3.3 core context on the \"{}\" video driver: {}",
                            SDL_GetCurrentVideoDriver(), SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    KeepDriverLibrariesLoaded();
    SetVsync(settings_.vsync);
    // Starts the frame clock, so that the first SwapBuffers measures from here.
    lastSwap_ = std::chrono::steady_clock::now();
    frameSeconds_ = 0.0;
    const glm::ivec2 size = Size();
    Log::Info(fmt::format("window {}x{} on {}, {}, {}", size.x, size.y, SDL_GetCurrentVideoDriver(),
                          reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    return true;
}

// Puts the new window in window_ and its size in surfaceSize_. On failure window_ is left null, so
// a caller that replaces a window must hold on to the old pointer itself, as SetSize does.
bool Window::CreateSdlWindow(int width, int height, std::string& error) {
    // The game is played with the phone held flat: a phone keeps it landscape either way round.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings_.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = fmt::format(
            "SDL could not open a {}x{} OpenGL window on the \"{}\" video "
            "driver: {}",
            width, height, SDL_GetCurrentVideoDriver(), SDL_GetError());
        return false;
    }
    surfaceSize_ = {width, height};
    return true;
}

// The context goes before its window and the window before the video. Each step tests and clears
// its own member, so a second call, or one after a partial Open, does only what is left to do.
void Window::Close() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
}

// Empties the queue; the window acts on each event before `onEvent` sees it. A quit does not cut
// the loop short: the events behind it are still handled, and then the result is false.
bool Window::PollEvents(const std::function<void(const SDL_Event&)>& onEvent) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
        if (onEvent) onEvent(event);
    }
    return !quitRequested_;
}

void Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Events can outlive their window: one still queued for a window that SetSize has
            // replaced carries the old ID and is dropped here.
            if (!window_ || event.window.windowID != SDL_GetWindowID(window_)) break;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
            // Offscreen surfaces keep the size they were made with; follow a resize that came
            // from elsewhere than SetSize.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && settings_.offscreen) {
                // SetSize ignores a size the surface already has, so an event that merely reports
                // its own change ends there.
                SetSize(event.window.data1, event.window.data2);
            }
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats; without this, holding F11 would keep switching fullscreen
            // on and off.
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_F11 && kDesktop && !settings_.offscreen) {
                SetFullscreen(!fullscreen_);
            } else if (event.key.keysym.sym == SDLK_F12 && screenshotHandler_) {
                screenshotHandler_();
            }
            break;
        default:
            break;
    }
}

void Window::SwapBuffers() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    const auto now = std::chrono::steady_clock::now();
    // The time from one swap to the next, including any wait for vsync inside the swap.
    frameSeconds_ = std::chrono::duration<double>(now - lastSwap_).count();
    lastSwap_ = now;
}

glm::ivec2 Window::PointSize() const {
    if (!window_) return {0, 0};
    int width = 0, height = 0;
    // In the window system's units, which are not pixels on a high-density display: there a window
    // of 800 x 600 points may have 1600 x 1200 pixels, which is what Size reports.
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

glm::ivec2 Window::Size() const {
    if (!window_) return {0, 0};
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

void Window::SetSize(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    // For a window on screen this is a request to the window system; Size tells what it came to.
    if (!settings_.offscreen) {
        SDL_SetWindowSize(window_, width, height);
        return;
    }
    // The offscreen driver sizes its GL surface once, when the window is made, so a new size
    // means a new window: the context (and every GL object) moves over to it.
    if (surfaceSize_ == glm::ivec2(width, height)) return;
    // The old window stays alive until the context is current on the new one, so that a failure at
    // either step can put it back.
    SDL_Window* old = window_;
    const glm::ivec2 oldSurface = surfaceSize_;
    std::string error;
    if (!CreateSdlWindow(width, height, error)) {
        window_ = old;
        surfaceSize_ = oldSurface;
        Log::Warning("the offscreen window keeps its size: " + error);
        return;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        Log::Warning(fmt::format("the offscreen window keeps its size: {}", SDL_GetError()));
        SDL_DestroyWindow(window_);
        window_ = old;
        surfaceSize_ = oldSurface;
        return;
    }
    SDL_DestroyWindow(old);
    SetVsync(vsync_);  // the swap interval belongs to the surface
}

bool Window::Minimized() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

// Falls back to 60 when there is no window, when the display mode cannot be read, or when SDL
// gives a rate of 0, its value for unknown.
int Window::RefreshRate() const {
    constexpr int kUsualRefresh = 60;
    SDL_DisplayMode mode{};
    if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) {
        return kUsualRefresh;
    }
    return mode.refresh_rate;
}

bool Window::SetVsync(bool on) {
    if (!window_) return false;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        Log::Warning(fmt::format("vsync stays {}: {}", vsync_ ? "on" : "off", SDL_GetError()));
        return false;
    }
    // Changed only once SDL has accepted the interval, so the warning above names the state still
    // in force and SetSize reapplies a setting that worked.
    vsync_ = on;
    return true;
}

void Window::SetFullscreen(bool on) {
    // Asking for the state the window is already in does nothing, and neither do GLES builds or
    // offscreen windows.
    if (!window_ || !kDesktop || settings_.offscreen || on == fullscreen_) return;
    // The desktop kind of fullscreen covers the screen at its present resolution instead of
    // switching the display mode; 0 returns to a window.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(
            fmt::format("fullscreen could not be {}: {}", on ? "entered" : "left", SDL_GetError()));
        return;
    }
    fullscreen_ = on;
}

}  // namespace engine
