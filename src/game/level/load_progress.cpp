/*
 * Turns a scene load's progress into bar, label and activation, and undoes the loading screen when
 * the load fails. Both routines follow one loop: begin the load with activation held back, then
 * each frame check for failure, show the progress, and release activation once the display rule
 * allows it. ShowScreenAndLoadByIndex wraps the by-index routine, capturing the player's state in
 * a GameBack before it touches any object, and the routine carries that state until the load ends.
 */
#include "game/level/load_progress.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace game {

int RoundPercent(float hundredfold) {
    // nearbyint rounds in the current mode, which is round-to-nearest-even unless changed.
    return static_cast<int>(std::nearbyint(hundredfold));
}

LoadDisplay ByNameLoadDisplay(float progress) {
    // Progress 0.45 gives fraction 0.5 and label 50; the clamp holds both at full for progress
    // past the ready mark.
    const float fraction = std::clamp(progress / kLoadReadyProgress, 0.0f, 1.0f);
    return {fraction, RoundPercent(fraction * 100.0f), progress == kLoadReadyProgress};
}

LoadDisplay ByIndexLoadDisplay(float progress) {
    // Bar and label differ on purpose of scale: progress 0.45 fills the bar to 0.45 but reads 50
    // percent, and nothing is clamped.
    return {progress, RoundPercent(progress / kLoadReadyProgress * 100.0f),
            progress >= kLoadReadyProgress};
}

std::string_view FormatPercent(LabelBuffer& buffer, int percent) {
    return FormatLabel(buffer, "{}%", percent);
}

std::string_view FormatPlayNowProgress(LabelBuffer& buffer, float progress) {
    return FormatLabel(buffer, "Loading progress: {:.7g}%", progress * 100.0f);
}

GameBack::GameBack(engine::World& world,
                   std::initializer_list<engine::Ref<engine::SceneObject>> objects,
                   std::function<void()> more)
    : world_(&world), timeScale_(world.GetTime().TimeScale()), more_(std::move(more)) {
    for (const auto& object : objects) {
        // Empty references are dropped, so a caller may pass a null for an object it does not
        // have.
        if (object) objects_.emplace_back(object, object->ActiveSelf());
    }
}

void GameBack::Restore() const {
    // A default-made GameBack has no world and restores nothing, which is what a routine started
    // without `back` relies on.
    if (!world_) return;
    for (const auto& [object, active] : objects_) {
        // Checked again because the object may have gone while the load was running.
        if (object) object->SetActive(active);
    }
    world_->GetTime().SetTimeScale(timeScale_);
    if (more_) more_();
}

bool GiveBackIfFailed(const engine::AsyncSceneLoad& load, const GameBack& back) {
    if (!load.IsFailed()) return false;
    engine::Log::Warning(
        fmt::format("the loading screen gives the game back: {}", load.FailureReason()));
    back.Restore();
    return true;
}

namespace {

void Show(const LoadDisplay& display, engine::Text* label, engine::Image* bar,
          LabelBuffer& buffer) {
    SetLabelText(label, FormatPercent(buffer, display.percent));
    if (bar) bar->SetFillAmount(display.fill);
}

}  // namespace

engine::Routine LoadByNameWithProgress(engine::SceneManager& scenes, std::string scene,
                                       engine::Ref<engine::Text> label,
                                       engine::Ref<engine::Image> bar, GameBack back) {
    co_await engine::NextFrame();
    const std::shared_ptr<engine::AsyncSceneLoad> load = scenes.LoadSceneAsync(scene);
    // Held back before the loop's first look at the progress, so the new scene cannot take over
    // until the display rule permits it.
    load->SetAllowSceneActivation(false);
    LabelBuffer buffer{};
    while (!load->IsDone()) {
        if (GiveBackIfFailed(*load, back)) co_return;
        const LoadDisplay display = ByNameLoadDisplay(load->Progress());
        Show(display, label.Get(), bar.Get(), buffer);
        // Permission is only ever granted here, never withdrawn, so a later progress value that no
        // longer equals the mark changes nothing.
        if (display.allowActivation) load->SetAllowSceneActivation(true);
        co_await engine::NextFrame();
    }
}

engine::Routine LoadByIndexWithProgress(engine::SceneManager& scenes, int buildIndex,
                                        engine::Ref<engine::Text> label,
                                        engine::Ref<engine::Image> bar, GameBack back) {
    const std::shared_ptr<engine::AsyncSceneLoad> load = scenes.LoadSceneAsync(buildIndex);
    load->SetAllowSceneActivation(false);
    LabelBuffer buffer{};
    while (!load->IsDone()) {
        // Failure is tested before anything is drawn, and the routine ends at once, so the
        // restored screen is not written to again.
        if (GiveBackIfFailed(*load, back)) co_return;
        const LoadDisplay display = ByIndexLoadDisplay(load->Progress());
        Show(display, label.Get(), bar.Get(), buffer);
        if (display.allowActivation) load->SetAllowSceneActivation(true);
        co_await engine::NextFrame();
    }
}

void ShowScreenAndLoadByIndex(engine::Component& owner,
                              const engine::Ref<engine::SceneObject>& screen,
                              const engine::Ref<engine::Image>& bar,
                              const engine::Ref<engine::Text>& label, int scene) {
    engine::Image* fill = bar.Get();
    // Must come before the two activations below: captured later, both flags would read active and
    // a failed load would leave the loading screen up.
    GameBack back(owner.GetWorld(), {screen, fill ? &fill->GetObject() : nullptr});
    if (fill) fill->GetObject().SetActive(true);
    engine::SetActive(screen, true);
    owner.StartRoutine(
        LoadByIndexWithProgress(owner.GetWorld().GetServices().Get<engine::SceneManager>(), scene,
                                label, bar, std::move(back)));
}

}  // namespace game
