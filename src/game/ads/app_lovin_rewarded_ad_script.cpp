/*
 * Keeps one MAX rewarded unit loaded while the component lives. Start subscribes and loads; after
 * that the SDK's events drive the cycle: hidden or failed to display loads at once, failed to load
 * waits and loads again, loaded resets the wait. A received reward goes to the
 * QuendraRewardedAdScript beside it, which decides the amount. The handlers capture this
 * component, so OnDestroy drops their connections.
 */
#include "game/ads/app_lovin_rewarded_ad_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "game/ads/quendra_rewarded_ad_script.h"
#include "game/ads/rewarded_steps.h"
#include "packages/ads/applovin.h"

namespace game {
namespace {

constexpr RewardedNetwork kAppLovin = RewardedNetwork::AppLovin;
constexpr const char* kLoadMethod = "LoadRewardedAd";

using Max = ads::MaxSdk;

}  // namespace

double AppLovinRewardedAdScript::BackOffSeconds(int attempt) {
    // Two to the power of the attempt, held between 0 and 6: attempt 3 gives 8 seconds, attempt 9
    // is cut to 6 and gives 64.
    return std::exp2(std::clamp(attempt, 0, kLongestBackOffPower));
}

void AppLovinRewardedAdScript::Start() {
    InitializeRewardedAds();
}

void AppLovinRewardedAdScript::OnDestroy() {
    connections_.clear();
}

void AppLovinRewardedAdScript::InitializeRewardedAds() {
    // A filled list means the handlers are already in place; subscribing twice would credit one
    // reward twice.
    if (connections_.empty()) {
        Max& max = Max::Of(GetWorld());
        connections_.push_back(max.OnRewardedAdLoadedEvent.Add(
            [this](const std::string&, const Max::AdInfo&) { retryAttempt = 0; }));
        connections_.push_back(
            max.OnRewardedAdLoadFailedEvent.Add([this](const std::string&, const Max::ErrorInfo&) {
                // Counted before the delay is worked out, so the first failure waits 2 seconds
                // rather than 1.
                ++retryAttempt;
                // The delayed call goes by name, so kLoadMethod must stay in step with the name
                // registered below.
                Invoke(kLoadMethod, BackOffSeconds(retryAttempt));
                SetRewardedStatus(GetWorld(), kAppLovin, "User Fail");
            }));
        connections_.push_back(
            max.OnRewardedAdDisplayedEvent.Add([](const std::string&, const Max::AdInfo&) {}));
        connections_.push_back(
            max.OnRewardedAdClickedEvent.Add([](const std::string&, const Max::AdInfo&) {}));
        connections_.push_back(
            max.OnRewardedAdRevenuePaidEvent.Add([](const std::string&, const Max::AdInfo&) {}));
        connections_.push_back(max.OnRewardedAdHiddenEvent.Add(
            [this](const std::string&, const Max::AdInfo&) { LoadRewardedAd(); }));
        connections_.push_back(max.OnRewardedAdFailedToDisplayEvent.Add(
            [this](const std::string&, const Max::ErrorInfo&, const Max::AdInfo&) {
                LoadRewardedAd();
            }));
        connections_.push_back(max.OnRewardedAdReceivedRewardEvent.Add(
            [this](const std::string&, const Max::Reward&, const Max::AdInfo&) {
                // The two spellings differ only in case, so code that compares this status must
                // allow for the mode.
                SetRewardedStatus(GetWorld(), kAppLovin,
                                  OneButtonMode() ? "User rewarded" : "User Rewarded");
                if (QuendraRewardedAdScript* holder = RewardConfigurationOf(*this))
                    holder->CreditReward();
            }));
    }
    LoadRewardedAd();
}

void AppLovinRewardedAdScript::LoadRewardedAd() {
    Max::Of(GetWorld()).LoadRewardedAd(adUnitId);
}

void AppLovinRewardedAdScript::ShowRewardedAdApplovin() {
    Max& max = Max::Of(GetWorld());
    if (max.IsRewardedAdReady(adUnitId)) {
        max.ShowRewardedAd(adUnitId);
        return;
    }
    HandOverRewarded(GetObject(), kAppLovin);
}

HS_REGISTER_TYPE(AppLovinRewardedAdScript) {
    type.Field("adUnitId", &AppLovinRewardedAdScript::adUnitId)
        .Method("InitializeRewardedAds", &AppLovinRewardedAdScript::InitializeRewardedAds)
        .Method("LoadRewardedAd", &AppLovinRewardedAdScript::LoadRewardedAd)
        .Method("ShowRewardedAdApplovin", &AppLovinRewardedAdScript::ShowRewardedAdApplovin);
}

}  // namespace game
