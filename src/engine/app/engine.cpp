#include "engine/app/engine.h"

#include <cassert>

#include <fmt/format.h>

#include "engine/audio/mixer_audio.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"

namespace engine {
namespace {

Engine* currentEngine = nullptr;

std::filesystem::path DataFolder(const std::filesystem::path& configured) {
    if (!configured.empty()) return configured;
    return PrefStore::DefaultFile().parent_path();
}

}  // namespace

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)), frameTime_(settings_.frameTime) {
    assert(!currentEngine && "only one Engine may run at a time");
    currentEngine = this;
    Log::SetConsoleEnabled(settings_.consoleLog);
    const std::filesystem::path data = DataFolder(settings_.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    Log::SetFile(data / "hordesmash.log");

    physics_ = std::make_unique<PhysicsWorld>();
    SetPhysicsStep([this](float dt) { physics_->Step(dt); });
    world_ = std::make_unique<World>();
    assets_ = std::make_unique<AssetStore>(settings_.assetsDir);
    scenes_ = std::make_unique<SceneManager>(*world_, *assets_);
    scenes_->SetDeterministic(settings_.headless);
    scripted_ = std::make_unique<ScriptedInput>();
    input_ = std::make_unique<Input>();
    input_->SetBackend(scripted_.get());
    prefs_ = std::make_unique<PrefStore>(data / "prefs.db");
    app_ = std::make_unique<App>();
    if (settings_.headless) app_->SetUrlOpener(std::make_unique<RecordingUrlOpener>());
    if (settings_.network) app_->SetReachabilityOverride(settings_.network);
    if (!settings_.headless) audioOut_ = MixerAudio::Open();
    if (!audioOut_) audioOut_ = std::make_unique<NullAudio>();
}

Engine::~Engine() {
    // Quitting saves what the game wrote, as going to the background does.
    OnBackground();
    scenes_.reset();
    world_.reset();
    physics_.reset();
    assets_.reset();
    Log::SetFile({});
    if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::Current() {
    assert(currentEngine && "no engine is running");
    return *currentEngine;
}

Engine* Engine::TryCurrent() {
    return currentEngine;
}

bool Engine::Open(std::string& error) {
    return assets_->LoadBuildList(error);
}

void Engine::OnBackground() {
    if (prefs_) prefs_->OnBackground();
}

// The frame loop. Each frame runs these steps in this order:
//
//   1. poll input                 key, button and pointer edges of this frame
//   2. start pending components   Start of components enabled since the last frame
//   3. fixed steps                FixedUpdate and physics at 50 Hz of scaled time (none at scale 0)
//   4. per-frame calls            Update
//   5. due delayed calls          Invoke(..., seconds) that fell due, in scaled time
//   6. routines                   frame waits and conditions first, then second waits that are due
//   7. after-frame calls          LateUpdate
//   8. scene loads                progress, activation of loads that are ready and allowed
//   9. pending destroys           Destroy(...) of this frame and delayed destroys that fell due
//  10. render                     (drawing, when a window exists), then the prefs' own saving
void Engine::Step(double unscaledSeconds) {
    World& world = *world_;
    world.BeginFrame(unscaledSeconds);
    input_->BeginFrame();
#ifndef NDEBUG
    // Debug builds: F9 walks through the reachability states, to try the offline paths.
    if (input_->GetKeyDown(Key::F9)) {
        app_->CycleReachabilityOverride();
        Log::Info(
            fmt::format("network reachability is now {}", ToString(app_->InternetReachability())));
    }
#endif
    world.RunStarts();
    world.RunFixedSteps(physicsStep_);
    world.RunUpdates();
    world.RunDelayedCalls();
    world.RunRoutines();
    world.RunLateUpdates();
    scenes_->RunLoadStep();
    world.RunPendingDestroys();
    if (render_) render_();
    prefs_->Tick(world.GetTime().UnscaledGameTime());
}

// ----- Shortcuts
// ----------------------------------------------------------------------------------

World& GetWorld() {
    return Engine::Current().GetWorld();
}
Time& GetTime() {
    return Engine::Current().GetWorld().GetTime();
}
SceneManager& Scenes() {
    return Engine::Current().Scenes();
}
Input& GetInput() {
    return Engine::Current().GetInput();
}
PrefStore& Prefs() {
    return Engine::Current().Prefs();
}
App& GetApp() {
    return Engine::Current().GetApp();
}
AudioListener& Audio() {
    return Engine::Current().Audio();
}
PhysicsWorld& Physics() {
    return Engine::Current().Physics();
}
glm::ivec2 ScreenSize() {
    return Engine::Current().ScreenSize();
}
SceneObject* Find(std::string_view nameOrPath) {
    return GetWorld().Find(nameOrPath);
}
SceneObject* FindWithTag(std::string_view tag) {
    return GetWorld().FindWithTag(tag);
}
void Destroy(SceneObject& object, double delaySeconds) {
    GetWorld().Destroy(object, delaySeconds);
}
void DontDestroyOnLoad(SceneObject& object) {
    GetWorld().DontDestroyOnLoad(object);
}

}  // namespace engine
