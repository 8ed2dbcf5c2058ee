#pragma once
// The soak run's player: plays the game's levels one after another, as a tireless player would,
// through the same presses a finger makes. Each load of a map begins one of two rounds, in turn:
//   - won: the autopilot drives until the cleared dialog opens and it presses Next, twice (two
//     levels in the same scene), pausing and resuming once on the way; the third level it
//     leaves through the pause dialog's Restart;
//   - lost: the car stands until the creatures win and the game-over dialog opens, then it
//     presses Restart, or, every few loads, loads the other map instead, so that both are played.
// The autopilot clears only the first levels (the later creatures outrun it), so the round after a
// lost one is played as a new player would play it: the prefs are emptied and the game's
// process-wide values set back, as on a fresh install, just before the next scene comes in.
// A level that neither ends nor dies in `stuckMinutes` of game time (the autopilot caught on
// scenery) is given up: the map is loaded again, and counted.
//
//   soak::LevelPlayer player(game, {"Level Dry", "Level Snow"});
//   player.Begin();
//   while (...) { game.Step(); player.Act(); if (player.FreshScene()) TakeCensus(game); }
//
// Between levels it gives each of its visits a turn (the shop, a rewarded video): a visit that
// the build cannot make yet says so once in the log and is skipped. The menus and the ads will
// fill them in (MakeVisits in level_player.cpp).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace soak {

// Something a player does between two levels besides playing.
struct Visit {
    std::string name;  // "the shop"
    // Whether this build can make it; when not, `why` says what is missing.
    std::function<bool(engine::Engine& game, std::string& why)> available;
    // Makes it; false (with `error`) when it went wrong, which fails the soak.
    std::function<bool(engine::Engine& game, std::string& error)> make;
    // It leaves the level's scene (the shop is a scene of its own): made only after a lost
    // level, whose map the player then loads again instead of pressing Restart.
    bool leavesTheLevel = false;
};

struct LevelPlayerTotals {
    int won = 0;
    int lost = 0;
    int restarts = 0;     // Restart pressed after a game over
    int mapLoads = 0;     // a map loaded by the player (the other map, or a stuck level's)
    int stuck = 0;        // levels given up
    int pauses = 0;       // pause and resume pairs
    int freshStarts = 0;  // rounds begun as a new player
    int visits = 0;       // visits made (the shop, rewarded videos)
    std::vector<std::string> problems;  // presses that failed, visits that went wrong
};

class LevelPlayer {
public:
    LevelPlayer(engine::Engine& game, std::vector<std::string> maps);

    // Loads the first map: the first round begins. False when it cannot load.
    bool Begin();
    // Does what the player does after this frame: watches the level, presses buttons.
    void Act();

    // True once a frame has run after a scene (re)load was activated, however it was loaded: a
    // moment that comes back the same way every time a map is played, for comparing censuses.
    bool FreshScene() const { return fresh_; }
    const std::string& SceneName() const;
    // "won round" or "lost round": what the current round is played for.
    const char* RoundName() const;
    // Levels begun so far (the first is 1).
    int Level() const { return level_; }
    const LevelPlayerTotals& Totals() const { return totals_; }

    // A level is given up after this much game time.
    double stuckMinutes = 8.0;
    // Every this many loads a lost round ends by loading the other map instead of Restart.
    int mapEvery = 3;
    // Levels won in a row in a won round.
    int winsPerRound = 2;

private:
    enum class Plan { Win, Lose, RestartFromPause };
    // A scene came in: a round begins.
    void BeginRound();
    void BeginLevel(Plan plan);
    void PlayLevel(double now);
    void LoadMap(const std::string& name);
    bool Press(const char* path);
    // The visits this build can make; those that leave the level only when `mayLeave`.
    // Returns whether one left the level's scene.
    bool MakeVisits(bool mayLeave);
    void StartOver();
    engine::SceneObject* Dialog(bool cleared) const;

    engine::Engine& game_;
    std::vector<std::string> maps_;
    std::vector<Visit> visits_;
    std::vector<bool> visitSkipped_;  // said once that it cannot be made yet
    std::size_t turn_ = 0;            // which visit goes first next time
    std::size_t map_ = 0;
    int level_ = 0;
    int loads_ = 0;
    int levelInRound_ = 0;
    Plan plan_ = Plan::Win;
    bool wonRound_ = true;
    double levelStart_ = 0.0;
    bool paused_ = false;
    bool pausedOnce_ = false;
    double pausedAt_ = 0.0;
    int sceneId_ = 0;
    bool fresh_ = false;
    bool freshAfterFrame_ = false;  // the scene changed; fresh once the next frame ran
    bool awaitingScene_ = false;
    LevelPlayerTotals totals_;
};

}  // namespace soak
