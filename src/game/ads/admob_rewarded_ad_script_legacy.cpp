/*
 * Keeps one AdMob rewarded ad ready for the screen and turns its events into status text and
 * credit. Start builds and loads the first ad, a press shows it if it is loaded, and closing it
 * builds the next. The handlers capture this component, so their connections are dropped whenever
 * the ad is replaced or the component is destroyed. The amount paid comes from the
 * QuendraRewardedAdScript on the same object.
 */
#include "game/ads/admob_rewarded_ad_script_legacy.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/ads/quendra_rewarded_ad_script.h"
#include "game/ads/rewarded_steps.h"

namespace game {
namespace {

constexpr RewardedNetwork kAdMob = RewardedNetwork::AdMob;

}  // namespace

void AdmobRewardedAdScriptLegacy::Start() {
    CreateAndLoadRewardedAd();
}

void AdmobRewardedAdScriptLegacy::OnDestroy() {
    // Handlers go before the ad they listen to, so nothing the ad raises while being torn down can
    // reach this component.
    connections_.clear();
    rewardedAd.reset();
}

void AdmobRewardedAdScriptLegacy::LoadRewardedAddAdmob() {
    CreateAndLoadRewardedAd();
}

void AdmobRewardedAdScriptLegacy::CreateAndLoadRewardedAd() {
    // The unit is chosen anew for each ad, so a change of test mode takes effect with the next one
    // created, not the current one.
    const std::string unit = RewardedTestMode(GetWorld(), "AdmobRewardedAdScriptLegacy")
                                 ? ads::admob::kTestRewardedUnit
                                 : AdmobRewardedAdID;
    // The old ad's handlers go with it: only the current ad speaks to the screen.
    connections_.clear();
    rewardedAd = std::make_unique<ads::admob::RewardedAd>(GetWorld(), unit);
    ads::admob::RewardedAd& ad = *rewardedAd;
    connections_.push_back(
        ad.OnAdLoaded.Add([] { engine::Log::Info("HandleRewardedAdLoaded event received"); }));
    connections_.push_back(
        ad.OnAdOpening.Add([] { engine::Log::Info("HandleRewardedAdOpening event received"); }));
    connections_.push_back(ad.OnAdFailedToShow.Add([this](const ads::admob::AdError& error) {
        engine::Log::Info("HandleRewardedAdFailedToShow event received with message: " +
                          error.message);
        SetRewardedStatus(GetWorld(), kAdMob, "User Failed");
    }));
    connections_.push_back(ad.OnUserEarnedReward.Add([this](const ads::admob::Reward& reward) {
        // The network's own amount is only logged: the screen pays what it is set to pay.
        engine::Log::Info(fmt::format("HandleRewardedAdRewarded event received for {} {}",
                                      reward.amount, reward.type));
        SetRewardedStatus(GetWorld(), kAdMob, "User Rewarded");
        if (QuendraRewardedAdScript* holder = RewardConfigurationOf(*this)) holder->CreditReward();
    }));
    connections_.push_back(ad.OnAdClosed.Add([this] {
        engine::Log::Info("HandleRewardedAdClosed event received");
        CreateAndLoadRewardedAd();
    }));
    // Loading comes last, once all five handlers are attached, so that a quick result is not
    // missed.
    ad.LoadAd(ads::admob::AdRequest{{"game"}});
}

void AdmobRewardedAdScriptLegacy::ShowRewardedAdAdmob() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        return;
    }
    engine::Log::Info("Rewarded ad is not ready yet");
    // Reached both with no ad object and with one that is not loaded; kAdMob tells the shared step
    // which network had nothing to show.
    HandOverRewarded(GetObject(), kAdMob);
}

HS_REGISTER_TYPE(AdmobRewardedAdScriptLegacy) {
    type.Field("AdmobRewardedAdID", &AdmobRewardedAdScriptLegacy::AdmobRewardedAdID)
        .Method("ShowRewardedAdAdmob", &AdmobRewardedAdScriptLegacy::ShowRewardedAdAdmob)
        .Method("LoadRewardedAddAdmob", &AdmobRewardedAdScriptLegacy::LoadRewardedAddAdmob)
        .Method("CreateAndLoadRewardedAd", &AdmobRewardedAdScriptLegacy::CreateAndLoadRewardedAd);
}

}  // namespace game
