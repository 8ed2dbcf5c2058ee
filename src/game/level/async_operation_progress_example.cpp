/*
 * Runs a scene load as a routine that holds the new scene back until the player has agreed to go
 * on. The button only sets a flag; the routine checks it once a frame along with the load's
 * progress, and lets the scene in when both conditions hold.
 */
#include "game/level/async_operation_progress_example.h"

#include <memory>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_gate.h"
#include "game/level/load_progress.h"

namespace game {

void AsyncOperationProgressExample::LoadButton(const std::string& SceneName) {
    StartRoutine(LoadScene(SceneName));
}

void AsyncOperationProgressExample::PlayNow() {
    isPlayClick = true;
}

// The name is taken by value because the routine outlives the call that started it: a reference
// could dangle after the first co_await.
engine::Routine AsyncOperationProgressExample::LoadScene(std::string SceneName) {
    co_await engine::NextFrame();
    const std::shared_ptr<engine::AsyncSceneLoad> load =
        Service<engine::SceneManager>().LoadSceneAsync(SceneName);
    // Held back before the first wait on the load, so that the scene cannot take over ahead of the
    // press.
    load->SetAllowSceneActivation(false);
    engine::Log::Info(fmt::format("Pro :{}", load->Progress()));
    LabelBuffer buffer{};
    while (!load->IsDone()) {
        // This screen hides nothing of the game: a failed load only says why and stops.
        if (GiveBackIfFailed(*load, GameBack{})) co_return;
        const float progress = load->Progress();
        const bool ready = PlayNowReady(progress);
        SetLabelText(m_Text.Get(), ready ? std::string_view("Click Play Now Button To Continue")
                                         : FormatPlayNowProgress(buffer, progress));
        // The handle runs 0.1 ahead of the progress, so it is full when loading waits at 0.9: 0.9
        // + 0.1 = 1.0.
        if (engine::Scrollbar* bar = scroller.Get()) bar->SetSize(progress + 0.1f);
        if (ready) {
            engine::SetActive(PlayNowBtn, true);
            // Tested only once ready, so an early press waits in the flag. The loop then goes on
            // until the load is done.
            if (isPlayClick) {
                load->SetAllowSceneActivation(true);
                // The host's own play-now panel goes once the scene is let in (no network test).
                HideAdHostLoadingBarPanel(GetWorld());
            }
        }
        co_await engine::NextFrame();
    }
}

HS_REGISTER_TYPE(AsyncOperationProgressExample) {
    type.Field("m_Text", &AsyncOperationProgressExample::m_Text)
        .Field("PlayNowBtn", &AsyncOperationProgressExample::PlayNowBtn)
        .Field("scroller", &AsyncOperationProgressExample::scroller)
        .Method("LoadButton", &AsyncOperationProgressExample::LoadButton)
        .Method("PlayNow", &AsyncOperationProgressExample::PlayNow);
}

}  // namespace game
