// Horde Smash: the game's entry point. A window to play in by default, opening on the splash
// (build index 0) as a phone does; --headless (tests, CI, soak runs) runs without one, on a fixed
// frame time. Either way an automation script may drive the run. Without a display the game says
// so in one line, plays one level of the dry map headless with the autopilot at the wheel and
// tells how it went.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/automation/automation_table.h"
#include "engine/automation/script_runner.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/runtime/browser.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/services_all.h"
#include "engine/runtime/windowed_runner.h"
#include "game/autopilot/autopilot_director.h"
#include "game/autopilot/headless_round.h"
#include "packages/ads/ad_backend.h"
#include "packages/ads/ad_inspector.h"
#include "version.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 2;
constexpr int kDefaultHeadlessFrames = 600;
// Without a display, a level with the autopilot shows what the game does: until it is cleared or
// lost, or three minutes of play have passed.
constexpr int kNoDisplayFrames = 3 * 60 * 60;
constexpr const char* kNoDisplayScene = "Level Dry";

// --assets, else ./assets when it holds a build list, else the repository this was built from.
std::filesystem::path FindAssets(const std::string& flag) {
    if (!flag.empty()) return flag;
    if (std::filesystem::exists("assets/build.json")) return "assets";
    return HS_SOURCE_ASSETS;
}

// Whether a window could be shown here: a display to show it on, or a video driver the player
// chose (SDL_VIDEODRIVER, a console's kmsdrm). A web page always has its canvas.
bool HasDisplay() {
    if (engine::browser::kInBrowser) return true;  // the page's canvas
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

void SayNoDisplay(const std::string& why) {
    std::cout << "Horde Smash " << HS_VERSION << ": " << why
              << ", so no window (for one, run on a desktop or under a virtual display: "
                 "xvfb-run -a make play); playing the dry map headless instead, with the autopilot "
                 "at the wheel.\n";
}

// The round of a machine without a display: the level, driven by the autopilot, until it is
// cleared or lost or the frames run out; then what happened, in the game's words.
int PlayHeadlessRound(engine::Engine& game, const engine::CommandLine& options) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    game::AutopilotDirector::Switch(game.GetWorld(), true);
    const std::string scene = options.scene.empty() ? kNoDisplayScene : options.scene;
    if (!game.Scenes().LoadNow(scene)) return kExitBadInput;
    const int frames = options.frames.value_or(kNoDisplayFrames);
    game::RoundState round = game::ReadRound(game.GetWorld());
    for (int i = 0; i < frames && round.outcome == game::RoundOutcome::Playing &&
                    !game.GetApp().QuitRequested();
         ++i) {
        game.Step();
        round = game::ReadRound(game.GetWorld());
    }
    std::cout << game::Describe(round) << "\n";
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    // Two types (or script commands, or flags) under one name would make scene files and
    // scripts ambiguous: the build is broken.
    const auto& typeProblems = engine::Registry::Instance().Problems();
    const auto& tableProblems = engine::automation::AutomationTable::Instance().Problems();
    if (!typeProblems.empty() || !tableProblems.empty()) {
        // Each was printed when it was refused, before main began.
        std::cerr << "hordesmash: " << typeProblems.size() + tableProblems.size()
                  << " names registered twice (above); this build cannot run\n";
        return kExitBadInput;
    }
    engine::CommandLine options;
    std::string error;
    if (!engine::ParseCommandLine({argv + 1, argv + argc}, options, error)) {
        std::cerr << "hordesmash: " << error << "\n";
        return kExitBadInput;
    }
    if (options.help) {
        std::cout << engine::HelpText();
        return kExitOk;
    }
    if (options.version) {
        std::cout << "Horde Smash " << HS_VERSION << "\n";
        return kExitOk;
    }

    // A player's run where no window can open goes headless from the start: no window to fail,
    // no sound device to complain.
    const bool noDisplay =
        !options.headless && !options.offscreen && options.script.empty() && !HasDisplay();
    if (noDisplay) SayNoDisplay("no display");

    engine::EngineSettings settings;
    settings.assetsDir = FindAssets(options.assetsDir);
    settings.dataDir = options.dataDir;
    // Scripted runs keep their loads repeatable even in a window (screenshots in CI).
    settings.headless = options.headless || noDisplay || !options.script.empty();
    settings.frameTime = options.frameTime;
    engine::Log::SetConsoleLevel(options.quiet || noDisplay ? engine::LogLevel::Warning
                                                            : engine::LogLevel::Info);
    engine::Engine game(settings);
    engine::ApplyFlags(options, game.GetWorld());
    // F4 opens the ad inspector, in a window and in scripted runs alike.
    ads::AdInspector::Install(game.GetWorld());

    // Bad data stops the run before anything of it runs, with every problem named.
    if (!game.Open(error)) {
        std::cerr << "hordesmash: " << error << "\n";
        return kExitBadInput;
    }
    std::vector<std::string> problems;
    if (!game.Assets().ValidateAll(problems)) {
        for (const auto& p : problems)
            std::cerr << "hordesmash: " << p << "\n";
        return kExitBadInput;
    }

    if (noDisplay) return PlayHeadlessRound(game, options);

    std::unique_ptr<engine::WindowedRunner> window;
    if (!options.headless) {
        window = std::make_unique<engine::WindowedRunner>(game);
        engine::WindowSettings windowSettings;
        windowSettings.offscreen = options.offscreen;
        windowSettings.width = options.windowWidth;
        windowSettings.height = options.windowHeight;
        if (!window->Open(windowSettings, options.script.empty(), error)) {
            window.reset();
            if (options.script.empty()) {
                SayNoDisplay(error);
                return PlayHeadlessRound(game, options);
            }
            std::cout << "Horde Smash " << HS_VERSION << ": no window (" << error
                      << "); the script runs headless.\n";
        }
    }
    if (!options.script.empty()) {
        engine::automation::ScriptError scriptError;
        auto script = engine::automation::LoadScript(options.script, scriptError);
        engine::automation::ScriptRunner runner(game, std::cout);
        if (!script || !runner.Validate(*script, scriptError)) {
            std::cerr << scriptError.Format() << "\n";
            return kExitBadInput;
        }
        if (!options.scene.empty() && !game.Scenes().LoadNow(options.scene)) return kExitBadInput;
        return runner.Run(*script);
    }

    const bool loaded =
        options.scene.empty() ? game.Scenes().LoadNow(0) : game.Scenes().LoadNow(options.scene);
    if (!loaded) return kExitBadInput;
    if (window) {
        // A player at the screen closes full-screen ads with their buttons, as on a phone.
        ads::AdBackend::Of(game.GetWorld()).SetPlayerCloses(true);
        // Real time, until the player quits (or --frames have run).
        window->Run(options.frames);
    } else {
        const int frames = options.frames.value_or(kDefaultHeadlessFrames);
        for (int i = 0; i < frames && !game.GetApp().QuitRequested(); ++i)
            game.Step();
    }
    engine::Log::Info(fmt::format("ran {} frames ({:.3f} s of game time); the scene is \"{}\"",
                                  game.GetWorld().GetTime().FrameCount(),
                                  game.GetWorld().GetTime().GameTime(),
                                  game.Scenes().ActiveScene().name));
    return kExitOk;
}
