/*
 * Keeps a Chartboost rewarded video cached at one fixed location and pays the screen when one is
 * completed. Subscriptions live from OnEnable to OnDisable, while Start makes the first cache
 * request; each show, dismissal or close asks for another. The reward's size is taken from the
 * QuendraRewardedAdScript on the same object, not from the SDK's event.
 */
#include "game/ads/chartboost_rewaded_ad_script.h"

#include <string>

#include "engine/core/registry.h"
#include "game/ads/quendra_rewarded_ad_script.h"
#include "game/ads/rewarded_steps.h"
#include "packages/ads/chartboost.h"

namespace game {
namespace {

constexpr RewardedNetwork kChartboost = RewardedNetwork::Chartboost;
constexpr const char* kLocation = ads::Chartboost::kDefaultLocation;

}  // namespace

void ChartboostRewadedAdScript::OnEnable() {
    // Enabling again with connections still held must not add a second set, or one completed video
    // would be credited twice.
    if (!connections_.empty()) return;
    ads::Chartboost& cb = ads::Chartboost::Of(GetWorld());
    connections_.push_back(cb.didFailToLoadRewardedVideo.Add(
        [this](const std::string&, ads::Chartboost::CBImpressionError) {
            SetRewardedStatus(GetWorld(), kChartboost, "User Fail");
        }));
    connections_.push_back(
        cb.didDismissRewardedVideo.Add([this](const std::string&) { CacheVideo(); }));
    connections_.push_back(
        cb.didCloseRewardedVideo.Add([this](const std::string&) { CacheVideo(); }));
    connections_.push_back(cb.didClickRewardedVideo.Add([](const std::string&) {}));
    connections_.push_back(cb.didCacheRewardedVideo.Add([](const std::string&) {}));
    connections_.push_back(cb.didCompleteRewardedVideo.Add([this](const std::string&, int) {
        SetRewardedStatus(GetWorld(), kChartboost, "User Rewarded");
        if (QuendraRewardedAdScript* holder = RewardConfigurationOf(*this)) holder->CreditReward();
    }));
    connections_.push_back(cb.didDisplayRewardedVideo.Add([](const std::string&) {}));
    // The answer goes back through the reference parameter; showRewardedVideo starts true and is
    // not changed in this class.
    connections_.push_back(cb.shouldDisplayRewardedVideo.Add(
        [this](const std::string&, bool& display) { display = showRewardedVideo; }));
}

void ChartboostRewadedAdScript::OnDisable() {
    // While disabled the component hears no events, so a video completed then neither writes a
    // status nor credits the screen from here.
    connections_.clear();
}

void ChartboostRewadedAdScript::OnDestroy() {
    connections_.clear();
}

void ChartboostRewadedAdScript::Start() {
    CacheVideo();
}

void ChartboostRewadedAdScript::CacheVideo() {
    ads::Chartboost::Of(GetWorld()).CacheRewardedVideo(kLocation);
}

void ChartboostRewadedAdScript::ShowChartboostRewardedVedio() {
    ads::Chartboost& cb = ads::Chartboost::Of(GetWorld());
    if (cb.HasRewardedVideo(kLocation)) {
        cb.ShowRewardedVideo(kLocation);
        CacheVideo();
        return;
    }
    // Requested before the hand-over, so a later press may find a video here even if another
    // network serves this one.
    CacheVideo();
    HandOverRewarded(GetObject(), kChartboost);
}

HS_REGISTER_TYPE(ChartboostRewadedAdScript) {
    type.Method("ShowChartboostRewardedVedio",
                &ChartboostRewadedAdScript::ShowChartboostRewardedVedio);
}

}  // namespace game
