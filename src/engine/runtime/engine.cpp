#include "engine/runtime/engine.h"

#include <cassert>

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/mixer_audio.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/screen.h"
#include "engine/runtime/browser.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/tweener.h"
#include "engine/ui_render/interface.h"

namespace engine {
namespace {

// Only one engine runs at a time: the log file and the registry's statics are the process's.
Engine* currentEngine = nullptr;

std::filesystem::path ChooseDataFolder(const std::filesystem::path& configured) {
    if (!configured.empty()) return configured;
    return PrefStore::DefaultFile().parent_path();
}

}  // namespace

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)),
      dataFolder_(ChooseDataFolder(settings_.dataDir)),
      frameTime_(settings_.frameTime) {
    assert(!currentEngine && "only one Engine may run at a time");
    currentEngine = this;
    Log::SetConsoleEnabled(settings_.consoleLog);
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    Log::SetFile(dataFolder_ / "hordesmash.log");

    physics_ = std::make_unique<PhysicsWorld>();
    assets_ = std::make_unique<AssetStore>(settings_.assetsDir);
    scripted_ = std::make_unique<ScriptedInput>();
    input_ = std::make_unique<Input>();
    input_->SetBackend(scripted_.get());
    prefs_ = std::make_unique<PrefStore>(dataFolder_ / "prefs.db");
    if (browser::kInBrowser) {
        prefs_->SetSavedHandler(browser::SyncStorage);
        // What opening made of the folder goes back too: a damaged file moved aside and the
        // fresh one begun, which no save may follow for a while.
        browser::SyncStorage();
    }
    app_ = std::make_unique<App>();
    if (settings_.headless) app_->SetUrlOpener(std::make_unique<RecordingUrlOpener>());
    if (settings_.network) app_->SetReachabilityOverride(settings_.network);
    if (!settings_.headless) audioOut_ = MixerAudio::Open();
    if (!audioOut_) audioOut_ = std::make_unique<NullAudio>();
    audio_ = std::make_unique<AudioListener>(*audioOut_);
    screen_ = std::make_unique<engine::Screen>();

    world_ = std::make_unique<World>();
    scenes_ = std::make_unique<SceneManager>(*world_, *assets_);
    scenes_->SetDeterministic(settings_.headless);
    interface_ = std::make_unique<engine::Interface>(*world_, *input_, *screen_);

    Services& services = world_->GetServices();
    services.Provide(loop_);
    services.Provide(*physics_);
    services.Provide(*assets_);
    services.Provide(*scenes_);
    services.Provide(*scripted_);
    services.Provide(*input_);
    services.Provide(*prefs_);
    services.Provide(*app_);
    services.Provide(*audio_);
    services.Provide(*audioOut_);
    services.Provide(*screen_);
    services.Provide(*interface_);
    AddBuiltInSystems();
}

Engine::~Engine() {
    // Quitting saves what the game wrote, as going to the background does.
    OnBackground();
    scenes_.reset();
    // The world goes before the interface: its screen controls leave the interface as they go.
    world_.reset();
    interface_.reset();
    physics_.reset();
    assets_.reset();
    Log::SetFile({});
    if (currentEngine == this) currentEngine = nullptr;
}

bool Engine::Open(std::string& error) {
    return assets_->LoadBuildList(error);
}

void Engine::OnBackground() {
    if (prefs_) prefs_->OnBackground();
}

void Engine::OnFocus(bool focused) {
    // Game audio holds still while the player is away; it goes on when they are back, unless
    // something else (an ad) still holds it paused.
    if (focused) {
        app_->NotifyFocus(true);
        audio_->Resume(focusPause_);
        focusPause_ = 0;
        return;
    }
    if (focusPause_ == 0) focusPause_ = audio_->Pause("the app lost the focus");
    app_->NotifyFocus(false);
    OnBackground();
}

SceneManager& Engine::Scenes() {
    return *scenes_;
}
AssetStore& Engine::Assets() {
    return *assets_;
}
Input& Engine::GetInput() {
    return *input_;
}
ScriptedInput& Engine::Scripted() {
    return *scripted_;
}
PrefStore& Engine::Prefs() {
    return *prefs_;
}
App& Engine::GetApp() {
    return *app_;
}
AudioListener& Engine::Audio() {
    return *audio_;
}
AudioDevice& Engine::AudioOut() {
    return *audioOut_;
}
PhysicsWorld& Engine::Physics() {
    return *physics_;
}
engine::Screen& Engine::Screen() {
    return *screen_;
}
engine::Interface& Engine::Interface() {
    return *interface_;
}

// The engine's own systems, one or more per phase; a window adds its drawing to the Draw phase and
// packages add theirs where they belong (frame_loop.h lists the phases).
void Engine::AddBuiltInSystems() {
    World& world = *world_;
    loop_.Add(FramePhase::Input, "input: poll", [this](float) { input_->BeginFrame(); });
#ifndef NDEBUG
    // Debug builds: F9 walks through the reachability states, to try the offline paths.
    loop_.Add(FramePhase::Input, "app: F9 cycles the network state", [this](float) {
        if (!input_->GetKeyDown(Key::F9)) return;
        app_->CycleReachabilityOverride();
        Log::Info(
            fmt::format("network reachability is now {}", ToString(app_->InternetReachability())));
    });
#endif
    loop_.Add(FramePhase::Interface, "interface: pointer and fingers",
              [this](float) { interface_->HandleEvents(); });
    // Before any game code: from here on the game may change what the interface shows.
    loop_.Add(FramePhase::Start, "interface: an overlay takes the input",
              [this](float) { interface_->EndEvents(); });
    loop_.Add(FramePhase::Start, "world: Start", [&world](float) { world.RunStarts(); });
    loop_.Add(FramePhase::Fixed, "world: FixedUpdate",
              [&world](float) { world.RunFixedUpdates(); });
    loop_.Add(FramePhase::Fixed, "physics: step", [this](float step) { physics_->Step(step); });
    loop_.Add(FramePhase::Update, "world: Update", [&world](float) { world.RunUpdates(); });
    // On unscaled time (the phase's seconds), so that menus animate over a paused game.
    loop_.Add(FramePhase::Update, "ui: tweens", [&world](float seconds) {
        if (Tweener* tweens = world.GetServices().Find<Tweener>()) tweens->Advance(seconds);
    });
    loop_.Add(FramePhase::DelayedCalls, "world: delayed calls",
              [&world](float) { world.RunDelayedCalls(); });
    loop_.Add(FramePhase::Routines, "world: routines", [&world](float) { world.RunRoutines(); });
    loop_.Add(FramePhase::LateUpdate, "world: LateUpdate",
              [&world](float) { world.RunLateUpdates(); });
    loop_.Add(FramePhase::Loads, "scenes: loads", [this](float) { scenes_->RunLoadStep(); });
    loop_.Add(FramePhase::Destroys, "world: destroys",
              [&world](float) { world.RunPendingDestroys(); });
    // First in the Draw phase, once the frame's hierarchy is final: the picture and the next
    // frame's events see the children where their groups put them.
    loop_.Add(FramePhase::Draw, "ui: layout groups",
              [&world](float) { ArrangeLayoutGroups(world); });
    // Headless, sounds have no clock of their own: the frame's unscaled time lets one-shots end.
    if (auto* recorder = dynamic_cast<NullAudio*>(audioOut_.get())) {
        loop_.Add(FramePhase::EndFrame, "audio: headless sounds end",
                  [recorder](float seconds) { recorder->Advance(seconds); });
    }
    loop_.Add(FramePhase::EndFrame, "prefs: save on their own",
              [this, &world](float) { prefs_->Tick(world.GetTime().UnscaledGameTime()); });
}

void Engine::Step(double unscaledSeconds) {
    World& world = *world_;
    world.BeginFrame(unscaledSeconds);
    const float frame = static_cast<float>(unscaledSeconds);
    for (std::size_t i = 0; i < kFramePhaseCount; ++i) {
        const auto phase = static_cast<FramePhase>(i);
        if (phase == FramePhase::Fixed) {
            // As many fixed steps as this frame's scaled time owes.
            const int steps = world.BeginFixedSteps();
            for (int s = 0; s < steps; ++s)
                loop_.Run(phase, world.GetTime().FixedDeltaTime());
            world.EndFixedSteps();
        } else {
            loop_.Run(phase, frame);
        }
    }
}

}  // namespace engine
