/*
 * Keeps an AdColony video on hand for a rewarded screen and passes a granted reward on to the
 * screen's reward holder. Start connects the handlers and makes the first request; each fill lands
 * in `_ad`, and both showing an ad and hearing a reward result ask for another. Handlers reach the
 * component through `this`, so OnDestroy has to let them go.
 */
#include "game/ads/ad_colony_rewarded_ad_script.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/ads/quendra_rewarded_ad_script.h"
#include "game/ads/rewarded_steps.h"

namespace game {
namespace {

constexpr RewardedNetwork kAdColony = RewardedNetwork::AdColony;

using Ad = std::shared_ptr<ads::AdColony::InterstitialAd>;

}  // namespace

void AdColonyRewardedAdScript::Start() {
    ads::AdColony& colony = ads::AdColony::Of(GetWorld());
    connections_.push_back(colony.OnRequestInterstitial.Add([this](const Ad& ad) { _ad = ad; }));
    connections_.push_back(colony.OnExpiring.Add([this](const Ad& ad) {
        ads::AdColony::Of(GetWorld()).RequestInterstitialAd(ad->ZoneId(), std::nullopt);
    }));
    connections_.push_back(colony.OnRewardGranted.Add(
        [this](const std::string&, bool success, const std::string&, int) {
            if (success) {
                SetRewardedStatus(GetWorld(), kAdColony,
                                  OneButtonMode() ? "User rewarded" : "User Rewarded");
                // The amount is the holder's business; without a holder the status is still
                // written but nothing is credited.
                if (QuendraRewardedAdScript* holder = RewardConfigurationOf(*this))
                    holder->CreditReward();
            } else {
                SetRewardedStatus(GetWorld(), kAdColony, "User Fail");
            }
            LoadAdcolonyRewardedAd();
        }));
    connections_.push_back(
        colony.OnAdViewFailedToLoad.Add([](const std::shared_ptr<ads::AdColony::AdView>&) {
            engine::Log::Info("Banner ad failed to load");
        }));
    // Comes last so that the handlers are connected before a fill can arrive.
    LoadAdcolonyRewardedAd();
}

void AdColonyRewardedAdScript::OnDestroy() {
    connections_.clear();
}

void AdColonyRewardedAdScript::LoadAdcolonyRewardedAd() {
    ads::AdColony::Of(GetWorld())
        .RequestInterstitialAd(
            AdColonyRewardedZoneID,
            ads::AdColony::AdOptions{.showPrePopup = true, .showPostPopup = true});
}

void AdColonyRewardedAdScript::ShowAdColonyRewardedAd() {
    // Null until the first fill, in which case not even a new request is made.
    if (!_ad) return;
    ads::AdColony& colony = ads::AdColony::Of(GetWorld());
    colony.ShowAd(_ad);
    LoadAdcolonyRewardedAd();
}

HS_REGISTER_TYPE(AdColonyRewardedAdScript) {
    type.Field("AdColonyRewardedZoneID", &AdColonyRewardedAdScript::AdColonyRewardedZoneID)
        .Method("ShowAdColonyRewardedAd", &AdColonyRewardedAdScript::ShowAdColonyRewardedAd)
        .Method("LoadAdcolonyRewardedAd", &AdColonyRewardedAdScript::LoadAdcolonyRewardedAd);
}

}  // namespace game
