#include "engine/runtime/windowed_runner.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "engine/animation/pose_watchers.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/view_watchers.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot.h"
#include "engine/runtime/browser.h"
#include "engine/runtime/engine.h"
#include "engine/scene/asset_store.h"
#include "engine/ui_render/interface.h"
#include "engine/ui_render/ui_renderer.h"

namespace engine {
namespace {

// A frame longer than this (a breakpoint, a dragged window) counts as this long, so the game
// does not jump.
constexpr double kLongestFrame = 0.1;

}  // namespace

WindowedRunner::WindowedRunner(Engine& engine) : engine_(engine) {}

WindowedRunner::~WindowedRunner() {
    if (watching_) {
        PoseWatchers::Of(engine_.GetWorld()).Remove();
        ViewWatchers::Of(engine_.GetWorld()).Remove();
    }
    engine_.GetWorld().GetServices().Provide<ScreenshotSource>(nullptr);
    if (drawSystem_) engine_.Loop().Remove(drawSystem_);
    if (eventsSystem_) engine_.Loop().Remove(eventsSystem_);
    if (ui_) ui_->SetPointerInput(nullptr);
    engine_.GetInput().SetBackend(&engine_.Scripted());
    engine_.Screen().SetSize(Screen::kHeadless);
    ui_.reset();
    renderer_.reset();
    window_.Close();
}

bool WindowedRunner::Open(const WindowSettings& settings, bool interactive, std::string& error) {
    if (!window_.Open(settings, error)) return false;
    // With no display SDL falls back to drivers that show nothing; a player's run would then
    // go on invisibly, so that counts as having no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (!settings.offscreen && (name == "offscreen" || name == "dummy")) {
        window_.Close();
        error = fmt::format("no display (SDL's video driver is \"{}\")", name);
        return false;
    }
    renderer_ = GlRenderer::Create(error);
    if (!renderer_) return false;
    UiRendererSettings uiSettings;
    uiSettings.spriteFolder = engine_.Assets().Root() / "sprites";
    ui_ = std::make_unique<UiRenderer>(std::move(uiSettings));
    if (!ui_->Init(error)) return false;
    ui_->SetPointerInput(&engine_.Interface().Pointer());
    if (interactive) {
        // Game controllers and the tilt sensor are optional: without them the keyboard, mouse
        // and touches still drive the game.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
            Log::Warning(std::string("no game controllers or sensors: ") + SDL_GetError());
        }
        input_ = std::make_unique<SdlInput>();
        const glm::ivec2 size = window_.Size();
        input_->SetWindowSize(size.x, size.y);
        input_->SetPixelsPerPoint(glm::vec2(size) / glm::vec2(window_.PointSize()));
        input_->OpenAccelerometer();
        input_->SetFocusHandler([this](bool focused) {
            focused_ = focused;
            engine_.OnFocus(focused);
        });
        engine_.GetInput().SetBackend(input_.get());
    }
    engine_.Screen().SetSize(window_.Size());
    window_.SetScreenshotHandler([this] { screenshotRequested_ = true; });
    // The window's events are the frame's input: they are collected first thing, before the
    // input is polled, and the picture is drawn in the Draw phase.
    eventsSystem_ = engine_.Loop().AddFirst(FramePhase::Input, "window: events",
                                            [this](float) { PollEvents(); });
    drawSystem_ = engine_.Loop().Add(FramePhase::Draw, "window: draw", [this](float) { Draw(); });
    engine_.GetWorld().GetServices().Provide<ScreenshotSource>(this);
    // What the window draws: the figures pose every frame, the picture's own touches are kept up.
    if (!watching_) {
        PoseWatchers::Of(engine_.GetWorld()).Add();
        ViewWatchers::Of(engine_.GetWorld()).Add();
    }
    watching_ = true;
    Log::Info(fmt::format("window open: {}×{}{}", window_.Size().x, window_.Size().y,
                          settings.offscreen ? " (hidden)" : ""));
    return true;
}

void WindowedRunner::PollEvents() {
    window_.PollEvents([this](const SDL_Event& event) {
        if (!input_) return;
        if (event.type == SDL_SENSORUPDATE && event.sensor.which == browser::kMotionSensor &&
            !input_->HasAccelerometer()) {
            Log::Info("input: the browser gives the device's motion; tilt follows it");
            input_->UseAccelerometer(browser::kMotionSensor);
        }
        input_->HandleEvent(event);
    });
    const glm::ivec2 size = window_.Size();
    if (input_) {
        input_->SetWindowSize(size.x, size.y);
        input_->SetPixelsPerPoint(glm::vec2(size) / glm::vec2(window_.PointSize()));
    }
    engine_.Screen().SetSize(size);
}

void WindowedRunner::DrawLayers() {
    // World, canvases (the overlay's last among them), then the debug box: the interface is
    // drawn from the frame's one layout, on which the next frame's taps land.
    const glm::ivec2 size = window_.Size();
    renderer_->Render(engine_.GetWorld(), size);
    ui_->Draw(engine_.Interface().Layout());
    if (debug_) {
        const std::array<std::string, 3> lines = {
            fmt::format("{:.0f} fps", frameSeconds_ > 0 ? 1.0 / frameSeconds_ : 0.0),
            fmt::format("{:.2f} ms a frame", frameSeconds_ * 1000.0),
            fmt::format("{} draw calls", renderer_->DrawCalls() + ui_->Stats().drawCalls)};
        ui_->DrawDebug(lines, size.x, size.y);
    }
}

void WindowedRunner::Draw() {
    if (engine_.GetInput().GetKeyDown(Key::F3)) debug_ = !debug_;
    DrawLayers();
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        std::string error;
        const auto path =
            ScreenshotPath(engine_.DataFolder(), engine_.GetWorld().GetTime().FrameCount());
        if (SaveScreenshot(path.string(), error)) {
            Log::Info("screenshot: " + path.string());
        } else {
            Log::Error("screenshot failed: " + error);
        }
    }
    window_.SwapBuffers();
}

double WindowedRunner::FrameInterval() const {
    if (window_.Minimized() || !focused_) return 1.0 / kBackgroundFramesPerSecond;
    return 1.0 / window_.RefreshRate();
}

void WindowedRunner::Run(std::optional<int> frames) {
    using Clock = std::chrono::steady_clock;
    // One frame of real time; false once the player has quit (or the frames have run). It keeps
    // its own clock and count: in a page this function has returned before the first frame.
    auto step = [this, frames, last = Clock::now(), ran = 0]() mutable {
        if ((frames && ran >= *frames) || window_.QuitRequested() ||
            engine_.GetApp().QuitRequested()) {
            return false;
        }
        ++ran;
        const auto now = Clock::now();
        frameSeconds_ = std::chrono::duration<double>(now - last).count();
        last = now;
        engine_.Step(std::clamp(frameSeconds_, 0.0, kLongestFrame));
        return true;
    };
    if constexpr (browser::kInBrowser) {
        // The page paces the frames (and slows them down while it is hidden); this returns to
        // the browser and never comes back, so what the step refers to stays put.
        browser::ExposeToPage(engine_);
        browser::RunEachFrame(step);
        return;
    }
    for (;;) {
        const auto start = Clock::now();
        if (!step()) break;
        const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(FrameInterval()));
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
}

bool WindowedRunner::Screenshot(const std::string& path, std::string& error) {
    // Between frames the automation may have changed the interface.
    engine_.Interface().Invalidate();
    DrawLayers();
    return SaveScreenshot(path, error);
}

}  // namespace engine
