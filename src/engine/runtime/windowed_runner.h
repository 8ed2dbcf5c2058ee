#pragma once
// The windowed run (and the hidden-window run of screenshots in CI): a window with the 3D and the
// interface renderers, real input from SDL, taps and clicks on the interface, and a frame loop on
// real time. Headless runs need none of this.
//
//   engine::WindowedRunner window(game);
//   if (!window.Open({.offscreen = false}, error)) ...;   // no display: run headless instead
//   window.Run();                                         // until the player quits
//
// Frames are paced: a frame that took less than the display's refresh interval waits out the
// rest, so a driver without vsync does not spin the CPU at hundreds of frames a second (with
// vsync the swap has already waited). While the window is minimised or has lost the focus the
// game is paused in the background and runs at kBackgroundFramesPerSecond.
//
// Keys: F11 fullscreen, F12 a screenshot in the data folder, F3 the frame-time box.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/render/screenshot_source.h"
#include "engine/render/window.h"

namespace engine {

class Engine;
class GlRenderer;
class UiRenderer;
class SdlInput;

// While its window is open it is the world's ScreenshotSource: scripts' `screenshot` draws here.
class WindowedRunner : public ScreenshotSource {
public:
    explicit WindowedRunner(Engine& engine);
    ~WindowedRunner() override;
    WindowedRunner(const WindowedRunner&) = delete;
    WindowedRunner& operator=(const WindowedRunner&) = delete;

    // Opens the window and both renderers and installs the engine's drawing. `interactive`
    // hands the input to SDL (keys, mouse, touches, controllers); a scripted run keeps its own.
    bool Open(const WindowSettings& settings, bool interactive, std::string& error);

    static constexpr int kBackgroundFramesPerSecond = 5;

    // Runs frames of real time until the player quits (or `frames` have run).
    void Run(std::optional<int> frames = std::nullopt);
    // How long a frame should take now: the refresh interval, or the background one.
    double FrameInterval() const;

    // Draws the current state and writes it to a PNG.
    bool Screenshot(const std::string& path, std::string& error) override;

private:
    void PollEvents();
    void Draw();
    void DrawLayers();

    Engine& engine_;
    Window window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SdlInput> input_;
    FrameLoop::SystemId eventsSystem_ = 0;
    FrameLoop::SystemId drawSystem_ = 0;
    bool debug_ = false;  // the F3 frame-time box
    bool screenshotRequested_ = false;
    bool focused_ = true;    // the window has the input focus
    bool watching_ = false;  // counted among the world's PoseWatchers and ViewWatchers
    double frameSeconds_ = 0.0;
};

}  // namespace engine
