#include "level_player.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/runtime/services_all.h"
#include "game/autopilot/autopilot_director.h"
#include "game/level/in_gamelevle_green.h"
#include "packages/ads/ad_backend.h"
#include "packages/ads/ad_screen.h"

namespace soak {
namespace {

constexpr const char* kPauseButton = "Canvas/UiInGame/PauseButton";
constexpr const char* kResumeButton = "Canvas/PauseDialog/ResumeButton";
constexpr const char* kRestartButton = "Canvas/GameOverDialog/RestartButton";
constexpr const char* kPauseRestartButton = "Canvas/PauseDialog/RestartButton";
constexpr const char* kNextButton = "Canvas/ClearedDialog/NextButton";
// A won round's first level pauses this far in, for this long, and its last one is left through
// the pause dialog this far in (seconds of unscaled game time).
constexpr double kPauseAfter = 10.0;
constexpr double kPauseFor = 1.0;

// The shop's buttons the visit presses, and the frames it gives a carousel's slide (a slide
// takes 64 steps of 1/32 s).
constexpr const char* kShopRight = "Canvas/ScrollRightButton";
constexpr const char* kShopLeft = "Canvas/ScrollLeftButton";
constexpr const char* kShopBuy = "Canvas/BuyButton";
constexpr int kSlideFrames = 150;

constexpr const char* kRewardedScene = "Rewarded Menu";
constexpr const char* kRewardedButtons[] = {
    "Canvas/Networks/QuendraButton", "Canvas/Networks/AdmobButton",
    "Canvas/Networks/AppLovinButton", "Canvas/Networks/ChartboostButton",
    "Canvas/Networks/AdColonyButton"};

// The splash's seconds before play: its ad host brings the networks up meanwhile.
constexpr int kSplashFrames = 300;

// A full-screen ad on the screen is closed first, as a player taps its close button (or skips a
// rewarded video still playing); the press after it then reaches the game.
void CloseAnyAd(engine::Engine& game) {
    ads::AdBackend* backend = ads::AdBackend::Find(game.GetWorld());
    if (!backend || !backend->Screen().FullScreenPanel()) return;
    for (const char* button : {"Close", "Skip"}) {
        engine::SceneObject* target = game.GetWorld().FindByPath(
            fmt::format("AdScreen/FullScreen/Ad/{}", button), /*includeInactive=*/false);
        std::string ignored;
        if (target &&
            game.Interface().Press(*target, engine::Interface::PressKind::Click, ignored)) {
            game.Interface().Invalidate();
            game.Step();
            return;
        }
    }
}

bool PressIfThere(engine::Engine& game, const char* path, std::string& error) {
    CloseAnyAd(game);
    engine::SceneObject* object = game.GetWorld().Find(path);
    if (!object) {
        error = fmt::format("the shop has no {}", path);
        return false;
    }
    const bool pressed =
        game.Interface().Press(*object, engine::Interface::PressKind::Click, error);
    game.Interface().Invalidate();
    return pressed;
}

// A look round the shop as a player takes one after a lost level: the next car, a try to buy it
// (with whatever coins the run has), and back to the first.
bool VisitTheShop(engine::Engine& game, std::string& error) {
    if (!game.Scenes().LoadNow(game::InGamelevleGreen::kShopScene)) {
        error = "the shop did not load";
        return false;
    }
    const auto frames = [&game](int n) {
        for (int i = 0; i < n; ++i)
            game.Step();
    };
    frames(2);
    if (!PressIfThere(game, kShopRight, error)) return false;
    frames(kSlideFrames);
    // Locked with too few coins, the buy button may not be there to press: that is the shop's
    // answer, not a fault.
    if (engine::SceneObject* buy = game.GetWorld().Find(kShopBuy)) {
        std::string refused;
        game.Interface().Press(*buy, engine::Interface::PressKind::Click, refused);
        game.Interface().Invalidate();
    }
    frames(2);
    if (!PressIfThere(game, kShopLeft, error)) return false;
    frames(kSlideFrames);
    return true;
}

// A rewarded video on the menu's FREE COINS screen, as a player watches one between levels: each
// network's button in turn until one shows a video, which then plays to its end and pays. Half
// the networks' requests fail here, so that failures, retries and recoveries come round too.
bool WatchARewardedVideo(engine::Engine& game, std::string& error) {
    ads::AdBackend& backend = ads::AdBackend::Of(game.GetWorld());
    for (const ads::Network network : ads::kNetworks) {
        if (!backend.ChangeSetting(network, "fill", "0.5", error)) return false;
    }
    if (!game.Scenes().LoadNow(kRewardedScene)) {
        error = fmt::format("\"{}\" did not load", kRewardedScene);
        return false;
    }
    const auto frames = [&game](int count) {
        for (int i = 0; i < count; ++i)
            game.Step();
    };
    frames(kSlideFrames);
    for (const char* button : kRewardedButtons) {
        if (!PressIfThere(game, button, error)) return false;
        frames(2);
        if (!backend.FullScreenShowing()) continue;
        // The whole video, and the frames its reward and close take to arrive.
        frames(static_cast<int>(backend.FullScreenSecondsLeft() * 60.0) + 10);
        if (backend.FullScreenShowing()) {
            error = "the rewarded video did not end by itself";
            return false;
        }
        return true;
    }
    // Nothing was ready anywhere: the screen's labels say so, which is an answer too.
    return true;
}

// What a player does between levels besides playing: a look round the shop and a rewarded video.
std::vector<Visit> DefaultVisits() {
    std::vector<Visit> visits;
    visits.push_back(Visit{"the shop",
                           [](engine::Engine& game, std::string& why) {
                               if (game.Assets().BuildIndexOf(game::InGamelevleGreen::kShopScene))
                                   return true;
                               why = fmt::format("the build list has no \"{}\"",
                                                 game::InGamelevleGreen::kShopScene);
                               return false;
                           },
                           &VisitTheShop, /*leavesTheLevel=*/true});
    visits.push_back(Visit{"a rewarded video",
                           [](engine::Engine& game, std::string& why) {
                               if (game.Assets().BuildIndexOf(kRewardedScene)) return true;
                               why = fmt::format("the build list has no \"{}\"", kRewardedScene);
                               return false;
                           },
                           &WatchARewardedVideo, /*leavesTheLevel=*/true});
    return visits;
}

}  // namespace

LevelPlayer::LevelPlayer(engine::Engine& game, std::vector<std::string> maps)
    : game_(game),
      maps_(std::move(maps)),
      visits_(DefaultVisits()),
      visitSkipped_(visits_.size(), false) {}

const std::string& LevelPlayer::SceneName() const {
    return game_.Scenes().ActiveScene().name;
}

const char* LevelPlayer::RoundName() const {
    return wonRound_ ? "won round" : "lost round";
}

void LevelPlayer::StartOver() {
    ++totals_.freshStarts;
    game_.Prefs().DeleteAll();
    engine::Registry::Instance().ResetStatics();
}

bool LevelPlayer::Begin() {
    // From the splash, as the game starts: its ad host serves every level after it.
    if (!game_.Scenes().LoadNow(0)) return false;
    for (int i = 0; i < kSplashFrames; ++i)
        game_.Step();
    if (maps_.empty() || !game_.Scenes().LoadNow(maps_[0])) return false;
    BeginRound();
    return true;
}

void LevelPlayer::LoadMap(const std::string& name) {
    ++totals_.mapLoads;
    if (!game_.Scenes().LoadNow(name)) {
        totals_.problems.push_back(
            fmt::format("level {}: the map \"{}\" did not load", level_, name));
        return;
    }
    // In now, before any frame of it runs: its round begins as one that a Restart brought in.
    BeginRound();
}

void LevelPlayer::BeginRound() {
    sceneId_ = game_.Scenes().ActiveScene().id;
    freshAfterFrame_ = true;
    awaitingScene_ = false;
    ++loads_;
    levelInRound_ = 0;
    wonRound_ = loads_ % 2 == 1;
    BeginLevel(wonRound_ ? Plan::Win : Plan::Lose);
}

bool LevelPlayer::Press(const char* path) {
    CloseAnyAd(game_);
    std::string error;
    engine::SceneObject* object = game_.GetWorld().Find(path);
    if (!object) {
        error = "there is no active object there";
    } else if (game_.Interface().Press(*object, engine::Interface::PressKind::Click, error)) {
        game_.Interface().Invalidate();
        return true;
    }
    totals_.problems.push_back(fmt::format("level {} on \"{}\": pressing {} failed: {}", level_,
                                           SceneName(), path, error));
    return false;
}

bool LevelPlayer::MakeVisits(bool mayLeave) {
    bool left = false;
    // The visits take turns at going first, so that each of those that leave the level is made.
    const std::size_t first = turn_++;
    for (std::size_t n = 0; n < visits_.size(); ++n) {
        const std::size_t i = (first + n) % visits_.size();
        if (visits_[i].leavesTheLevel && (!mayLeave || left)) continue;
        std::string why;
        if (!visits_[i].available(game_, why)) {
            if (!visitSkipped_[i]) {
                engine::Log::Warning(fmt::format("soak: no visit to {}: {}", visits_[i].name, why));
                visitSkipped_[i] = true;
            }
            continue;
        }
        std::string error;
        if (visits_[i].make(game_, error)) {
            ++totals_.visits;
        } else {
            totals_.problems.push_back(fmt::format("the visit to {}: {}", visits_[i].name, error));
        }
        left = left || visits_[i].leavesTheLevel;
    }
    return left;
}

engine::SceneObject* LevelPlayer::Dialog(bool cleared) const {
    const auto* level = game_.GetWorld().FindComponent<game::InGamelevleGreen>();
    if (!level) return nullptr;
    engine::SceneObject* dialog = cleared ? level->Dialog_Cleared.Get() : level->Dialog_Over.Get();
    return dialog && dialog->ActiveInHierarchy() ? dialog : nullptr;
}

void LevelPlayer::BeginLevel(Plan plan) {
    ++level_;
    ++levelInRound_;
    plan_ = plan;
    levelStart_ = game_.GetWorld().GetTime().UnscaledGameTime();
    paused_ = false;
    // A won round pauses in its first level; the level that ends it pauses to restart.
    pausedOnce_ = plan == Plan::Win && levelInRound_ > 1;
    game::AutopilotDirector::Switch(game_.GetWorld(), plan_ == Plan::Win);
}

void LevelPlayer::Act() {
    fresh_ = false;
    if (freshAfterFrame_) {
        freshAfterFrame_ = false;
        fresh_ = true;
    }
    if (game_.Scenes().ActiveScene().id != sceneId_) {
        // A Restart's load came in during the frame.
        BeginRound();
        return;
    }
    const double now = game_.GetWorld().GetTime().UnscaledGameTime();
    if (now - levelStart_ > stuckMinutes * 60.0) {
        ++totals_.stuck;
        engine::Log::Warning(
            fmt::format("soak: level {} on \"{}\" has not ended in {} minutes; "
                        "loading the map again",
                        level_, SceneName(), stuckMinutes));
        LoadMap(SceneName());
        return;
    }
    // After a Restart the old scene, and its dialog, stay for a frame or two until the new one
    // is in.
    if (!awaitingScene_) PlayLevel(now);
}

void LevelPlayer::PlayLevel(double now) {
    if (Dialog(/*cleared=*/false)) {
        ++totals_.lost;
        // Every other lost level, a look round the shop first; the map comes back with a load.
        const bool left = MakeVisits(/*mayLeave=*/totals_.lost % 2 == 0);
        // The old scene stays for the frames the Restart takes; its game over holds meanwhile.
        if (!wonRound_) StartOver();
        if (left) {
            LoadMap(maps_[map_]);
        } else if (maps_.size() > 1 && loads_ % mapEvery == 0) {
            map_ = (map_ + 1) % maps_.size();
            LoadMap(maps_[map_]);
        } else if (Press(kRestartButton)) {
            ++totals_.restarts;
            awaitingScene_ = true;
        }
        // Either way the next level begins with the next scene, from now: the visits played
        // frames since `now` was read.
        levelStart_ = game_.GetWorld().GetTime().UnscaledGameTime();
        return;
    }
    if (Dialog(/*cleared=*/true)) {
        ++totals_.won;
        MakeVisits(/*mayLeave=*/false);
        if (Press(kNextButton)) {
            BeginLevel(levelInRound_ < winsPerRound ? Plan::Win : Plan::RestartFromPause);
        }
        return;
    }
    if (plan_ == Plan::Lose) return;
    const bool due = now - levelStart_ >= kPauseAfter;
    if (!paused_ && !pausedOnce_ && due && !game::InGamelevleGreen::isGameStopped) {
        pausedOnce_ = true;
        if (Press(kPauseButton)) {
            paused_ = true;
            pausedAt_ = now;
        }
    } else if (paused_ && now - pausedAt_ >= kPauseFor) {
        paused_ = false;
        if (plan_ == Plan::RestartFromPause) {
            if (Press(kPauseRestartButton)) {
                ++totals_.restarts;
                awaitingScene_ = true;
                levelStart_ = now;
            }
        } else if (Press(kResumeButton)) {
            ++totals_.pauses;
        }
    }
}

}  // namespace soak
