/*
 * Carries out the steps the rewarded-video components share: choosing and writing a status label,
 * passing a show on along the chain, and reading the test switch. One static flag on
 * QuendraRewardedAdScript drives both the label choice and the chain, so a change to it alters
 * both from the next call on. Nothing is cached here; labels, components and the ad host are
 * looked up afresh, and an absent one is tolerated.
 */
#include "game/ads/rewarded_steps.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/ads/ad_colony_rewarded_ad_script.h"
#include "game/ads/ad_gate.h"
#include "game/ads/admob_rewarded_ad_script_legacy.h"
#include "game/ads/app_lovin_rewarded_ad_script.h"
#include "game/ads/chartboost_rewaded_ad_script.h"
#include "game/ads/quendra_rewarded_ad_script.h"
#include "game/ads/test_modes_all_networks.h"

namespace game {

const char* StatusNameOf(RewardedNetwork network) {
    switch (network) {
        case RewardedNetwork::Quendra:
            return "StatusQuendra";
        case RewardedNetwork::AdMob:
            return "StatusAdmob";
        case RewardedNetwork::AppLovin:
            return "StatusAppLovin";
        case RewardedNetwork::Chartboost:
            return "StatusChartboost";
        case RewardedNetwork::AdColony:
            return "StatusAdColony";
    }
    // Reached only by a value outside the enumerators, since each case returns; the caller still
    // gets a usable name.
    return "StatusQuendra";
}

bool OneButtonMode() {
    return QuendraRewardedAdScript::isRewardedAdsOneButtonClickStatic;
}

void SetRewardedStatus(engine::World& world, RewardedNetwork network, std::string_view text) {
    // A missing object and an object without a Text both end as null here, so either way the write
    // is skipped.
    engine::SceneObject* label =
        world.Find(OneButtonMode() ? kOneButtonStatusName : StatusNameOf(network));
    if (engine::Text* t = label ? label->GetComponent<engine::Text>() : nullptr) t->SetText(text);
}

void HandOverRewarded(engine::SceneObject& screen, RewardedNetwork from) {
    if (!OneButtonMode()) return;
    // One call moves one link. A gap ends the chain instead of being jumped: a screen with Quendra
    // and AppLovin but no AdMob stops after Quendra.
    switch (from) {
        case RewardedNetwork::Quendra:
            if (auto* next = screen.GetComponent<AdmobRewardedAdScriptLegacy>())
                next->ShowRewardedAdAdmob();
            return;
        case RewardedNetwork::AdMob:
            if (auto* next = screen.GetComponent<AppLovinRewardedAdScript>())
                next->ShowRewardedAdApplovin();
            return;
        case RewardedNetwork::AppLovin:
            if (auto* next = screen.GetComponent<ChartboostRewadedAdScript>())
                next->ShowChartboostRewardedVedio();
            return;
        case RewardedNetwork::Chartboost:
            if (auto* next = screen.GetComponent<AdColonyRewardedAdScript>())
                next->ShowAdColonyRewardedAd();
            return;
        case RewardedNetwork::AdColony:
            return;
    }
}

bool RewardedTestMode(engine::World& world, std::string_view who) {
    engine::SceneObject* host = world.Find(kAdHostName);
    const TestModesAllNetworks* modes = host ? host->GetComponent<TestModesAllNetworks>() : nullptr;
    if (modes) return modes->isTestAdds;
    const bool fallback = TestModesAllNetworks::kDefaultTestAdds;
    engine::Log::Warning(fmt::format("{}: no \"{}\" with a TestModesAllNetworks; the ads run in {}",
                                     who, kAdHostName, fallback ? "test mode" : "live mode"));
    return fallback;
}

}  // namespace game
