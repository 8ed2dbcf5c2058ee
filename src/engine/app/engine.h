#pragma once
// The engine: one world with its scenes, input, prefs, app services and audio listener, and the
// frame loop that drives them. Game code reaches the running engine through the shortcuts at the
// end of this header (engine::Prefs(), engine::Scenes(), engine::Find(...)).
//
//   engine::Engine game({.assetsDir = "assets", .dataDir = dataDir});
//   if (!game.Open(error)) ...;
//   game.Scenes().LoadNow(0);
//   for (;;) game.Step(1.0 / 60.0);

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/app/app.h"
#include "engine/app/network_reachability.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/scene_manager.h"

namespace engine {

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

class Engine {
public:
    explicit Engine(EngineSettings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; asserts that one exists.
    static Engine& Current();
    static Engine* TryCurrent();

    // Reads the build list. False with `error` naming the file and the place.
    bool Open(std::string& error);

    const EngineSettings& Settings() const { return settings_; }
    World& GetWorld() { return *world_; }
    SceneManager& Scenes() { return *scenes_; }
    AssetStore& Assets() { return *assets_; }
    Input& GetInput() { return *input_; }
    ScriptedInput& Scripted() { return *scripted_; }
    PrefStore& Prefs() { return *prefs_; }
    App& GetApp() { return *app_; }
    AudioListener& Audio() { return audio_; }
    // Where sounds play: a NullAudio when headless, else SDL_mixer (or a NullAudio when not even
    // its dummy driver opens).
    AudioDevice& AudioOut() { return *audioOut_; }
    PhysicsWorld& Physics() { return *physics_; }

    // One frame of `unscaledSeconds`; see engine.cpp for the order of its steps.
    void Step(double unscaledSeconds);
    // One frame of the settings' fixed frame time.
    void Step() { Step(frameTime_); }
    void SetFrameTime(double seconds) { frameTime_ = seconds; }
    double FrameTime() const { return frameTime_; }

    // Hooks for modules that arrive later: the physics step after each fixed step's
    // FixedUpdate calls, and drawing at the end of the frame.
    void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }
    void SetRender(std::function<void()> render) { render_ = std::move(render); }

    // The app goes to the background or is about to quit: the prefs are saved now.
    void OnBackground();

    // The size in pixels of the screen the interface is laid out on: the window's drawable,
    // which the windowed runner reports every frame, or kHeadlessScreen without a window.
    // Screen controls that hit-test fingers themselves lay the interface out at this size.
    static constexpr glm::ivec2 kHeadlessScreen{1920, 1080};
    glm::ivec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(glm::ivec2 pixels) { screenSize_ = glm::max(pixels, glm::ivec2(1)); }

private:
    EngineSettings settings_;
    double frameTime_;
    std::unique_ptr<PhysicsWorld> physics_;  // outlives the world: colliders leave it as they go
    std::unique_ptr<World> world_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<ScriptedInput> scripted_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<App> app_;
    AudioListener audio_;
    std::unique_ptr<AudioDevice> audioOut_;
    std::function<void(float)> physicsStep_;
    std::function<void()> render_;
    glm::ivec2 screenSize_ = kHeadlessScreen;
};

// ----- Shortcuts to the running engine, for game code -------------------------------------------
World& GetWorld();
Time& GetTime();
SceneManager& Scenes();
Input& GetInput();
PrefStore& Prefs();
App& GetApp();
AudioListener& Audio();
PhysicsWorld& Physics();
glm::ivec2 ScreenSize();
// The first active object with this name or path, or tag.
SceneObject* Find(std::string_view nameOrPath);
SceneObject* FindWithTag(std::string_view tag);
void Destroy(SceneObject& object, double delaySeconds = 0.0);
void DontDestroyOnLoad(SceneObject& object);

}  // namespace engine
