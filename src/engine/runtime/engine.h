#pragma once
// The engine: one world with its services (physics, assets, scenes, input, prefs, the app, audio,
// the screen) and the frame loop that drives it. It is the top of the engine: runners (main, the
// windowed runner, tests, benchmarks) make one; components never reach up to it, they use the
// services of the world they live in (engine/core/services.h).
//
//   engine::Engine game({.assetsDir = "assets", .dataDir = dataDir});
//   if (!game.Open(error)) ...;
//   game.Scenes().LoadNow(0);
//   for (;;) game.Step(1.0 / 60.0);
//
// The frame's phases and the systems the engine puts in them are described in
// engine/core/frame_loop.h; Engine::Step runs them in that order.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/network_reachability.h"
#include "engine/automation/script_context.h"
#include "engine/core/frame_loop.h"

namespace engine {

class World;
class SceneManager;
class AssetStore;
class Input;
class ScriptedInput;
class PrefStore;
class App;
class AudioListener;
class AudioDevice;
class PhysicsWorld;
class Screen;
class Interface;

struct EngineSettings {
    std::filesystem::path assetsDir = "assets";
    // Where the prefs and the log live; empty means the user's data folder.
    std::filesystem::path dataDir;
    // Headless runs have no window and no audio device, a fixed frame time and loads that
    // complete the same way every run.
    bool headless = true;
    double frameTime = 1.0 / 60.0;
    // Reachability to report instead of the system's (the --network flag).
    std::optional<NetworkReachability> network;
    // Print the log on the console as well.
    bool consoleLog = true;
};

// An automation script drives an Engine as its host (engine/automation/script_runner.h).
class Engine : public automation::ScriptHost {
public:
    explicit Engine(EngineSettings settings);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Reads the build list. False with `error` naming the file and the place.
    bool Open(std::string& error);

    const EngineSettings& Settings() const { return settings_; }
    // The folder of the prefs and the log.
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    World& GetWorld() override { return *world_; }
    FrameLoop& Loop() { return loop_; }
    // The world's services, for the runners and tests.
    SceneManager& Scenes();
    AssetStore& Assets();
    Input& GetInput();
    ScriptedInput& Scripted();
    PrefStore& Prefs();
    App& GetApp();
    AudioListener& Audio();
    AudioDevice& AudioOut();
    PhysicsWorld& Physics();
    engine::Screen& Screen();
    engine::Interface& Interface();

    // One frame of `unscaledSeconds`: every phase of the frame loop in order.
    void Step(double unscaledSeconds);
    // One frame of the settings' fixed frame time.
    void Step() override { Step(frameTime_); }
    void SetFrameTime(double seconds) override { frameTime_ = seconds; }
    double FrameTime() const override { return frameTime_; }

    // The app goes to the background or is about to quit: the prefs are saved now.
    void OnBackground();
    // The platform says the game lost the player's attention (false) or got it back (true): the
    // app's focus listeners hear it, and a loss saves the prefs after they had their say. Game
    // audio is paused from the loss until the focus comes back (AudioListener::Pause).
    void OnFocus(bool focused);

private:
    void AddBuiltInSystems();

    EngineSettings settings_;
    std::filesystem::path dataFolder_;
    double frameTime_;
    FrameLoop loop_;
    // The services, in the order they are made; the world goes before them.
    std::unique_ptr<PhysicsWorld> physics_;  // outlives the world: colliders leave it as they go
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<ScriptedInput> scripted_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<App> app_;
    std::unique_ptr<AudioDevice> audioOut_;
    std::unique_ptr<AudioListener> audio_;  // tells audioOut_ the groups' gains and the pause
    std::unique_ptr<engine::Screen> screen_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<engine::Interface> interface_;
    std::uint64_t focusPause_ = 0;  // the audio's pause hold while the app has lost the focus
};

}  // namespace engine
