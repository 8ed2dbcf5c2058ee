#pragma once
// The level controller of a gameplay scene. When the level starts it places the character the
// player chose in the shop at the spawn point, shows the level number, sets the overall volume
// and clears every dialog. Every frame it shows the coin balance, watches the player's health for
// a game over and the kill tally for a cleared level. Its public methods are the level's buttons:
// pause, resume, restart, next level and back to the shop; at these moments it asks the ad host,
// through the connectivity gate, for interstitials and banners.
//
// The level's states, with the time scale and `isGameStopped` as their signs:
//   playing (1, false) -> paused (0, true)          Pause_button; back with Resume_Pause
//   playing -> clearing (1, true) -> cleared (0, true)   the kill tally reaches the target; the
//                                                   cleared dialog opens 2 s of game time later
//   any -> game over (0, true)                      the player's health falls below 1
//   cleared -> playing                              Next_LevelMode (same scene, next target)
//   any -> leaving -> the new scene                 Restrat_levelMode, Menu
// A game over is tested every frame, before the cleared test, also while paused or cleared; once
// the level is leaving, neither is tested any more, so the values the restart set hold until
// the new scene takes over (a load that fails gives the level back as it was).
//
// Losing the focus while playing (a call comes in, the player switches apps) pauses the level as
// the pause button does, so the pause dialog is up when the player comes back, but asks for no
// ad while the player is away.
//
// The keyboard key N skips to the next level's counters (target, level number, template, wave)
// without any dialog or ad. Back (Escape, a phone's back button) pauses a round in play as the
// pause button does, and resumes from the pause dialog; over the game-over and cleared dialogs it
// does nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/component.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/label_text.h"
#include "game/level/load_progress.h"
#include "packages/creature_ai/player_health.h"

namespace engine {
class SceneObject;
}

namespace game {

class InGamelevleGreen : public engine::Component {
public:
    // ----- Editor fields -----
    engine::Ref<engine::SceneObject> UiInGame;  // the in-play interface
    // The player's health; found by the tag "Player" when the scene leaves it empty.
    engine::Ref<creature_ai::PlayerHealth> palyerh;
    std::vector<engine::ObjectTemplate> cars;    // the playable characters, in the shop's order
    engine::Ref<engine::SceneObject> targetPos;  // where the character is placed
    std::vector<engine::Ref<engine::SceneObject>> clearedObjects;  // shown with the cleared dialog
    std::vector<engine::Ref<engine::SceneObject>> clearedObjectsoff;  // hidden while it is up
    std::vector<engine::Ref<engine::SceneObject>> PauseObjects;       // the pause dialog
    engine::Ref<engine::SceneObject> LoadingObject;                   // the loading screen
    engine::Ref<engine::Image> ProgressBar;                           // its bar
    engine::Ref<engine::Text> progressTextl;                          // its percent label
    engine::Ref<engine::SceneObject> Dialog_Over;
    std::vector<engine::Ref<engine::SceneObject>> Dialog_Oversoff;  // hidden during a game over
    engine::Ref<engine::SceneObject> Dialog_Cleared;
    engine::Ref<engine::Text> coinz;     // the coin balance
    engine::Ref<engine::Text> Level_no;  // "LEVEL n"

    // ----- Process-wide values (0 and false in a new process, kept across scene loads) -----
    // The kills that clear the current level. The wave spawner sets it from the store when its
    // scene starts; each next-level step raises it by one.
    static std::int32_t totalEnemies;
    // True while play is stopped: paused, game over, or cleared (also during the clearing wait).
    static bool isGameStopped;

    // ----- Button targets -----
    void Pause_button();
    void Resume_Pause();
    void Restrat_levelMode();
    void Next_LevelMode();
    void Menu();
    // Opens the cleared dialog; called by name 2 s after the kill tally reaches the target.
    void DelayGameCleare();
    void PlayClick() {}
    void delayMap() {}
    void CallInsatiator() {}

    // The load-with-progress routine for the named scene, behind this level's loading screen.
    engine::Routine AsynchronousLoad(std::string scene, GameBack back);

    // ----- Lifecycle -----
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static constexpr const char* kShopScene = "CharacterSelectionTestStore 1";
    static constexpr double kClearedDialogDelaySeconds = 2.0;

private:
    void SpawnSelectedCharacter();
    // Steps of the next-level step that change counters only (shared with the key N).
    void AdvanceLevelCounters();
    void ShowLevelNumber(std::int32_t level);
    void FindPlayerHealth();
    void UpdateGameOver();
    // The pause button's dialog and stopped clock, without its ad calls.
    void PauseTheRound();
    // The Back key: pause, or resume from the pause dialog.
    void Back();

    bool admobsss = false;  // the game-over ad call of this game over has been made
    bool leaving_ = false;  // a load that replaces this scene has begun
    bool paused_ = false;   // paused, by the button, the Back key or the focus
    engine::App::FocusListenerId focusListener_ = 0;  // ours on the App while enabled
    LabelBuffer labelBuffer_{};
};

}  // namespace game
