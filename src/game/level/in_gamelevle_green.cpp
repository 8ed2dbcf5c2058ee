#include "game/level/in_gamelevle_green.h"

#include <utility>

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/saturating.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_gate.h"
#include "game/characters/example_shop_controller.h"
#include "game/characters/shop_return_map.h"
#include "game/level/kill_tally.h"
#include "game/level/level1.h"
#include "game/level/load_progress.h"

namespace game {

std::int32_t InGamelevleGreen::totalEnemies = 0;
bool InGamelevleGreen::isGameStopped = false;

namespace {

void SetAllActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects)
        engine::SetActive(object, active);
}

}  // namespace

// ----- Level start ------------------------------------------------------------------------------

void InGamelevleGreen::Awake() {
    // Before any creature of this scene can be hurt, so that every death pays and counts.
    KillTally::InstallDeadStateHook(GetWorld());
}

void InGamelevleGreen::OnEnable() {
    focusListener_ = Service<engine::App>().AddFocusListener([this](bool focused) {
        // Only a round in play: a level already paused, cleared or over keeps its dialog, and a
        // level on its way out is not paused under its loading screen. The player is away, so
        // no ad is asked for: the pause dialog simply waits for them.
        if (!focused && !isGameStopped && !leaving_) PauseTheRound();
    });
}

void InGamelevleGreen::OnDisable() {
    Service<engine::App>().RemoveFocusListener(focusListener_);
    focusListener_ = 0;
}

void InGamelevleGreen::Start() {
    engine::SetActive(UiInGame, true);
    SpawnSelectedCharacter();
    admobsss = false;
    KillTally::death_counter = 0;

    engine::PrefStore& prefs = Service<engine::PrefStore>();
    const std::int32_t level = prefs.GetInt("currlevel1");
    if (level < 1) prefs.SetInt("currlevel1", level + 1);
    ShowLevelNumber(prefs.GetInt("currlevel1"));

    // The first gameplay start of a fresh install plays at half volume and turns the switch on.
    if (prefs.HasKey("AudioToggle")) {
        Service<engine::AudioListener>().SetVolume(prefs.GetInt("AudioToggle", 1) == 1 ? 1.0f
                                                                                       : 0.0f);
    } else {
        Service<engine::AudioListener>().SetVolume(0.5f);
        prefs.SetInt("AudioToggle", 1);
        prefs.Save();
    }

    isGameStopped = false;
    engine::SetActive(Dialog_Over, false);
    engine::SetActive(Dialog_Cleared, false);
    engine::SetActive(LoadingObject, false);
    GetWorld().GetTime().SetTimeScale(1.0f);
}

void InGamelevleGreen::SpawnSelectedCharacter() {
    if (cars.empty()) {
        engine::Log::Warning("InGamelevleGreen: no characters in cars, nothing to spawn");
        return;
    }
    std::int32_t index = ExampleShopController::currentSelectedCharacterIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= cars.size()) {
        engine::Log::Warning(
            fmt::format("InGamelevleGreen: character index {} has no entry in cars ({} entries); "
                        "spawning character 0",
                        index, cars.size()));
        index = 0;
    }
    const engine::ObjectTemplate& car = cars[static_cast<std::size_t>(index)];
    if (engine::SceneObject* spawn = targetPos.Get()) {
        engine::Instantiate(GetWorld(), car, spawn->transform.Position(),
                            spawn->transform.Rotation());
    } else {
        engine::Log::Warning("InGamelevleGreen: no targetPos; the character keeps its own place");
        engine::Instantiate(GetWorld(), car);
    }
}

void InGamelevleGreen::ShowLevelNumber(std::int32_t level) {
    SetLabelText(Level_no.Get(), FormatLabel(labelBuffer_, "LEVEL {}", level));
}

// ----- Every frame ------------------------------------------------------------------------------

void InGamelevleGreen::Update() {
    engine::Input& input = Service<engine::Input>();
    if (input.GetKeyDown(engine::Key::N)) AdvanceLevelCounters();
    if (input.GetKeyDown(engine::Key::Escape) && !leaving_) Back();

    SetLabelText(coinz.Get(),
                 FormatLabel(labelBuffer_, "{}", Service<engine::PrefStore>().GetInt("coins", 0)));

    // Once a restart or the way to the menu has begun, this scene is only waiting to be replaced:
    // its game over would reopen the dialog and ask for ads after the restart hid them.
    if (leaving_) return;

    if (!palyerh) {
        FindPlayerHealth();
        // Until the player is found there is no game over and no clear.
        if (!palyerh) return;
    } else if (palyerh->currentHealth < 1.0f) {
        UpdateGameOver();
    }

    // The level is cleared once the kill count reaches the target (or passes it, when several
    // creatures die in the frame that reaches it).
    if (KillTally::death_counter >= totalEnemies && !isGameStopped) {
        engine::Log::Info(fmt::format("level cleared: target {}, kills {}", totalEnemies,
                                      KillTally::death_counter));
        engine::SetActive(UiInGame, false);
        isGameStopped = true;
        Invoke("DelayGameCleare", kClearedDialogDelaySeconds);
    }
}

void InGamelevleGreen::Back() {
    const auto shown = [](const engine::Ref<engine::SceneObject>& o) {
        return o && o->ActiveInHierarchy();
    };
    if (!isGameStopped) {
        Pause_button();
    } else if (paused_ && !shown(Dialog_Over) && !shown(Dialog_Cleared)) {
        Resume_Pause();
    }
}

void InGamelevleGreen::FindPlayerHealth() {
    auto* health = creature_ai::PlayerHealth::OfPlayer(GetWorld());
    if (!health) return;
    palyerh = health;
    engine::Log::Info(fmt::format("Player{}", health->GetObject().Name()));
}

void InGamelevleGreen::UpdateGameOver() {
    // The dialog and the stopped clock are set again every frame of the game over.
    GetWorld().GetTime().SetTimeScale(0.0f);
    engine::SetActive(Dialog_Over, true);
    SetAllActive(Dialog_Oversoff, false);
    if (admobsss) return;
    engine::SetActive(UiInGame, false);
    isGameStopped = true;
    CallAdHost(GetWorld(), {AdCall::ShowAllInterstitialAds, AdCall::ShowAllBannerAds});
    admobsss = true;
}

void InGamelevleGreen::DelayGameCleare() {
    engine::SetActive(Dialog_Cleared, true);
    isGameStopped = true;
    SetAllActive(clearedObjects, true);
    SetAllActive(clearedObjectsoff, false);
    GetWorld().GetTime().SetTimeScale(0.0f);
}

// ----- Buttons ----------------------------------------------------------------------------------

void InGamelevleGreen::Pause_button() {
    PauseTheRound();
    CallAdHost(GetWorld(), {AdCall::ShowAllInterstitialAds, AdCall::ShowAllBannerAds});
}

void InGamelevleGreen::PauseTheRound() {
    engine::SetActive(UiInGame, false);
    isGameStopped = true;
    GetWorld().GetTime().SetTimeScale(0.0f);
    admobsss = false;
    SetAllActive(PauseObjects, true);
    paused_ = true;
}

void InGamelevleGreen::Resume_Pause() {
    paused_ = false;
    engine::SetActive(UiInGame, true);
    isGameStopped = false;
    GetWorld().GetTime().SetTimeScale(1.0f);
    SetAllActive(clearedObjectsoff, false);
    SetAllActive(PauseObjects, false);
    admobsss = false;
    CallAdHost(GetWorld(), {AdCall::HideAllBannerAds});
}

void InGamelevleGreen::Restrat_levelMode() {
    // Should the scene not load again, the player gets back the dialog they pressed Restart on.
    GameBack back(
        GetWorld(), {LoadingObject, Dialog_Over, Dialog_Cleared},
        [this, stopped = isGameStopped, adCalled = admobsss, kills = KillTally::death_counter] {
            isGameStopped = stopped;
            admobsss = adCalled;
            KillTally::death_counter = kills;
            leaving_ = false;
        });
    leaving_ = true;
    engine::SetActive(LoadingObject, true);
    const std::string scene = Service<engine::SceneManager>().ActiveScene().name;
    engine::Log::Info("current scene name: " + scene);
    StartRoutine(AsynchronousLoad(scene, std::move(back)));
    isGameStopped = false;
    admobsss = false;
    engine::SetActive(Dialog_Over, false);
    engine::SetActive(Dialog_Cleared, false);
    KillTally::death_counter = 0;
    GetWorld().GetTime().SetTimeScale(1.0f);
    CallAdHost(GetWorld(), {AdCall::HideAllBannerAds});
}

void InGamelevleGreen::Next_LevelMode() {
    engine::SetActive(UiInGame, true);
    SetAllActive(clearedObjectsoff, false);
    SetAllActive(clearedObjects, false);
    admobsss = false;
    AdvanceLevelCounters();
    engine::SetActive(Dialog_Cleared, false);
    isGameStopped = false;
    CallAdHost(GetWorld(), {AdCall::ShowAllInterstitialAds, AdCall::HideAllBannerAds});
}

void InGamelevleGreen::AdvanceLevelCounters() {
    engine::PrefStore& prefs = Service<engine::PrefStore>();
    // The next template towards the front of the list; below 1 the counter wraps (the spawner
    // brings a value outside the list back to its last template when it places a creature).
    Level1::totalEnimiesLenght = engine::SaturatingSub(Level1::totalEnimiesLenght, 1);
    if (Level1::totalEnimiesLenght < 1) Level1::totalEnimiesLenght = prefs.GetInt("LenghtEnimes");

    totalEnemies = engine::SaturatingAdd(totalEnemies, 1);
    engine::Log::Info(fmt::format("total enmeis {}", totalEnemies));
    prefs.SetInt("totalenemies", totalEnemies);

    Level1::SpawnCount = Level1::kNextLevelWave;

    const std::int32_t level = engine::SaturatingAdd(prefs.GetInt("currlevel1"), 1);
    prefs.SetInt("currlevel1", level);
    ShowLevelNumber(level);

    GetWorld().GetTime().SetTimeScale(1.0f);
    KillTally::death_counter = 0;
}

void InGamelevleGreen::Menu() {
    // The shop's start button brings the player back to this map.
    GetWorld().GetServices().FindOrEmplace<ShopReturnMap>().sceneName =
        Service<engine::SceneManager>().ActiveScene().name;
    GameBack back(GetWorld(), {LoadingObject}, [this] { leaving_ = false; });
    leaving_ = true;
    engine::SetActive(LoadingObject, true);
    StartRoutine(AsynchronousLoad(kShopScene, std::move(back)));
    CallAdHost(GetWorld(), {AdCall::ShowAllInterstitialAds, AdCall::HideAllBannerAds});
}

// ----- Loading ----------------------------------------------------------------------------------

engine::Routine InGamelevleGreen::AsynchronousLoad(std::string scene, GameBack back) {
    return LoadByNameWithProgress(Service<engine::SceneManager>(), std::move(scene), progressTextl,
                                  ProgressBar, std::move(back));
}

HS_REGISTER_TYPE(InGamelevleGreen) {
    type.Field("UiInGame", &InGamelevleGreen::UiInGame)
        .Field("palyerh", &InGamelevleGreen::palyerh)
        .Field("cars", &InGamelevleGreen::cars)
        .Field("targetPos", &InGamelevleGreen::targetPos)
        .Field("clearedObjects", &InGamelevleGreen::clearedObjects)
        .Field("clearedObjectsoff", &InGamelevleGreen::clearedObjectsoff)
        .Field("PauseObjects", &InGamelevleGreen::PauseObjects)
        .Field("LoadingObject", &InGamelevleGreen::LoadingObject)
        .Field("ProgressBar", &InGamelevleGreen::ProgressBar)
        .Field("progressTextl", &InGamelevleGreen::progressTextl)
        .Field("Dialog_Over", &InGamelevleGreen::Dialog_Over)
        .Field("Dialog_Oversoff", &InGamelevleGreen::Dialog_Oversoff)
        .Field("Dialog_Cleared", &InGamelevleGreen::Dialog_Cleared)
        .Field("coinz", &InGamelevleGreen::coinz)
        .Field("Level_no", &InGamelevleGreen::Level_no)
        .Method("Pause_button", &InGamelevleGreen::Pause_button)
        .Method("Resume_Pause", &InGamelevleGreen::Resume_Pause)
        .Method("Restrat_levelMode", &InGamelevleGreen::Restrat_levelMode)
        .Method("Next_LevelMode", &InGamelevleGreen::Next_LevelMode)
        .Method("Menu", &InGamelevleGreen::Menu)
        .Method("DelayGameCleare", &InGamelevleGreen::DelayGameCleare)
        .Method("PlayClick", &InGamelevleGreen::PlayClick)
        .Method("delayMap", &InGamelevleGreen::delayMap)
        .Method("CallInsatiator", &InGamelevleGreen::CallInsatiator)
        .Static("totalEnemies", &InGamelevleGreen::totalEnemies)
        .Static("isGameStopped", &InGamelevleGreen::isGameStopped);
}

}  // namespace game
