#pragma once
// What a loading screen shows for a scene load's progress, and when it lets the new scene take
// over. A load's progress runs from 0 and parks at 0.9 while activation is held back, so 0.9 is
// both the "ready" mark and the divisor that turns progress into a 0-to-1 fraction.
//
// Three loading screens use these rules:
//   by name (the level controller, the main menu):  fraction = progress / 0.9, clamped to 0..1;
//       the bar shows the fraction; activation only when the progress is exactly 0.9.
//   by build index (LevelLoader, LevelLoader1):     the bar shows the raw progress (it stops at
//       nine tenths), the label progress / 0.9 as a percent; activation from 0.9 upwards.
//   play now (AsyncOperationProgressExample):       the text shows progress × 100; from 0.9
//       upwards the player's button lets the scene in.
// Percent labels are whole numbers, half-way values going to the even neighbour (12.5 gives 12,
// 13.5 gives 14), followed by "%".

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/label_text.h"

namespace engine {
class AsyncSceneLoad;
class SceneManager;
class World;
}  // namespace engine

namespace game {

inline constexpr float kLoadReadyProgress = 0.9f;

struct LoadDisplay {
    float fill = 0.0f;  // the bar's fill amount
    int percent = 0;    // the label's number
    bool allowActivation = false;
};

// `hundredfold` rounded to a whole number, half-way values to the even neighbour.
int RoundPercent(float hundredfold);

LoadDisplay ByNameLoadDisplay(float progress);
LoadDisplay ByIndexLoadDisplay(float progress);

// "50%" for 50.
std::string_view FormatPercent(LabelBuffer& buffer, int percent);

// The play-now screen's text while loading: "Loading progress: " followed by progress × 100 in
// general number format (at most 7 significant digits, no trailing zeros) and "%".
std::string_view FormatPlayNowProgress(LabelBuffer& buffer, float progress);
// From this progress on, the play-now button is shown and a press lets the scene in.
inline bool PlayNowReady(float progress) {
    return progress >= kLoadReadyProgress;
}

// What the player had before a load took the screen: the own active flags of the objects a
// loading screen's owner is about to change (its loading screen among them) and the time scale,
// captured before it changes them, with anything else to put back. A load that fails gives it
// all back, so the player is where they were instead of on a loading screen for good.
class GameBack {
public:
    GameBack() = default;
    GameBack(engine::World& world, std::initializer_list<engine::Ref<engine::SceneObject>> objects,
             std::function<void()> more = {});

    // Every captured object's active flag and the time scale as they were, then `more`.
    void Restore() const;

private:
    engine::World* world_ = nullptr;
    std::vector<std::pair<engine::Ref<engine::SceneObject>, bool>> objects_;
    float timeScale_ = 1.0f;
    std::function<void()> more_;
};

// The load-with-progress routines. Start them on the component that owns the loading screen; they
// end when the load is done (or with that component, when the new scene replaces it). `label` and
// `bar` may be empty: the by-name variant then loads without display. A load that fails (a scene
// the build list lacks, a broken scene file) logs the reason and gives `back` back.
//
// By name: waits one frame, begins the load with activation held back, then each frame shows the
// fraction and allows activation once the progress is exactly 0.9.
engine::Routine LoadByNameWithProgress(engine::SceneManager& scenes, std::string scene,
                                       engine::Ref<engine::Text> label,
                                       engine::Ref<engine::Image> bar, GameBack back = {});
// By build index: begins the load at once, then each frame shows the raw progress on the bar and
// the fraction on the label, and allows activation from 0.9 on.
engine::Routine LoadByIndexWithProgress(engine::SceneManager& scenes, int buildIndex,
                                        engine::Ref<engine::Text> label,
                                        engine::Ref<engine::Image> bar, GameBack back = {});

// The by-index loading screens' button: shows `screen` and the object of `bar`, and starts, owned
// by `owner`, the load of build index `scene` behind them; a load that fails gives the player
// back what they had (both objects' flags, the time scale).
void ShowScreenAndLoadByIndex(engine::Component& owner,
                              const engine::Ref<engine::SceneObject>& screen,
                              const engine::Ref<engine::Image>& bar,
                              const engine::Ref<engine::Text>& label, int scene);
// The failure of `load`: logs the reason and gives `back` back. True when the load failed.
bool GiveBackIfFailed(const engine::AsyncSceneLoad& load, const GameBack& back);

}  // namespace game
