/*
 * Holds what a rewarded screen pays and runs its Quendra video. Start seeds a missing balance,
 * fills the label, then registers as a listener and initializes the SDK; a finished video for this
 * placement ends in CreditReward. The other networks' scripts reach the same CreditReward through
 * RewardConfigurationOf, so their rewards go into the one stored balance under DB_Key. That
 * balance's kind, whole number or float, must agree with IsRewardedValueInt.
 */
#include "game/ads/quendra_rewarded_ad_script.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/saturating.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/ads/rewarded_steps.h"

namespace game {
namespace {

constexpr RewardedNetwork kQuendra = RewardedNetwork::Quendra;

}  // namespace

void QuendraRewardedAdScript::Start() {
    // Static, so each screen that starts overwrites it and the latest one sets the mode.
    isRewardedAdsOneButtonClickStatic = isRewardedAdsOneButtonClick;
    engine::PrefStore& prefs = Service<engine::PrefStore>();
    if (DB_Key.empty()) {
        engine::Log::Warning(fmt::format(
            "Rewarded screen \"{}\": QuendraRewardedAdScript.DB_Key is empty; its rewards pay "
            "nothing",
            GetObject().Name()));
    } else if (!prefs.HasKey(DB_Key)) {
        // Seeded only when the key is absent, so an existing balance is kept, and in the kind that
        // CreditReward later checks for.
        if (IsRewardedValueInt) {
            prefs.SetInt(DB_Key, kSeedBalance);
        } else {
            prefs.SetFloat(DB_Key, static_cast<float>(kSeedBalance));
        }
        prefs.Save();
    }
    UpdateCoins();
    ads::Quendra& quendra = ads::Quendra::Of(GetWorld());
    // Listening begins before Initialize, so callbacks raised during initialization are not
    // missed.
    listening_ = quendra.AddListener(*this);
    quendra.Initialize(gameId, RewardedTestMode(GetWorld(), "QuendraRewardedAdScript"));
}

void QuendraRewardedAdScript::OnDestroy() {
    // Dropped here so that the SDK does not call a destroyed component.
    listening_.Reset();
}

void QuendraRewardedAdScript::UpdateCoins() {
    // Looked up on each refresh; with no such object, or one without a Text, only the display is
    // skipped and the balance is unaffected.
    engine::SceneObject* label = GetWorld().Find(textObjName);
    engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    const engine::PrefStore& prefs = Service<engine::PrefStore>();
    if (IsRewardedValueInt) {
        text->SetText(fmt::format("{}", prefs.GetInt(DB_Key)));
    } else {
        text->SetText(fmt::format("{}", prefs.GetFloat(DB_Key)));
    }
}

void QuendraRewardedAdScript::CreditReward() {
    engine::PrefStore& prefs = Service<engine::PrefStore>();
    const auto kind = prefs.KindOf(DB_Key);
    // Crediting does not create a balance; that is Start's job, so an absent key ends here without
    // a log line.
    if (!kind) return;
    // A balance of the other kind reads as 0: adding to it would throw the player's balance away.
    const auto wanted =
        IsRewardedValueInt ? engine::PrefStore::Kind::Int : engine::PrefStore::Kind::Float;
    if (*kind != wanted) {
        engine::Log::Warning(fmt::format(
            "Rewarded screen \"{}\": the balance \"{}\" holds a {}, not the {} it pays into; "
            "nothing is credited",
            GetObject().Name(), DB_Key, engine::ToString(*kind), engine::ToString(wanted)));
        return;
    }
    if (IsRewardedValueInt) {
        // A sum past the integer maximum stays at the maximum instead of wrapping to a negative.
        // In the usual case a balance of 90 with RewardedValueInt 25 becomes 115.
        prefs.SetInt(DB_Key, engine::SaturatingAdd(prefs.GetInt(DB_Key), RewardedValueInt));
    } else {
        prefs.SetFloat(DB_Key, prefs.GetFloat(DB_Key) + RewardedValueFloat);
    }
    // Saved before the label is refreshed, so the new balance is handed to storage before the
    // player sees it.
    prefs.Save();
    UpdateCoins();
}

void QuendraRewardedAdScript::ShowRewardedAdQuendra() {
    ads::Quendra& quendra = ads::Quendra::Of(GetWorld());
    if (quendra.IsReady(myPlacementId)) {
        quendra.Show(myPlacementId);
        return;
    }
    HandOverRewarded(GetObject(), kQuendra);
}

void QuendraRewardedAdScript::OpenMenuScene(int levelIndex) {
    Service<engine::SceneManager>().LoadScene(levelIndex);
}

// These three events need no reaction: readiness is asked for at the press, through IsReady.
void QuendraRewardedAdScript::OnQuendraAdsReady(const std::string&) {}
void QuendraRewardedAdScript::OnQuendraAdsDidError(const std::string&) {}
void QuendraRewardedAdScript::OnQuendraAdsDidStart(const std::string&) {}

void QuendraRewardedAdScript::OnQuendraAdsDidFinish(const std::string& placementId,
                                                    ads::ShowResult result) {
    // Every listener hears every placement: an interstitial watched elsewhere pays nothing.
    if (placementId != myPlacementId) return;
    switch (result) {
        case ads::ShowResult::Finished:
            SetRewardedStatus(GetWorld(), kQuendra, "User Rewarded");
            // The one outcome that pays; Skipped and Failed only leave a status.
            CreditReward();
            break;
        case ads::ShowResult::Skipped:
            SetRewardedStatus(GetWorld(), kQuendra, "User Skip");
            break;
        case ads::ShowResult::Failed:
            engine::Log::Warning("The ad did not finish due to an error.");
            SetRewardedStatus(GetWorld(), kQuendra, "User Failed");
            break;
    }
}

// Finds the sibling component that holds the reward settings. Callers must check for null, which
// comes with a warning naming the network script and its object.
QuendraRewardedAdScript* RewardConfigurationOf(const engine::Component& network) {
    auto* holder = network.GetComponent<QuendraRewardedAdScript>();
    if (!holder) {
        engine::Log::Warning(fmt::format(
            "{} on \"{}\": the object has no QuendraRewardedAdScript to say what a reward pays; "
            "nothing is credited",
            network.TypeName(), network.GetObject().Name()));
    }
    return holder;
}

HS_REGISTER_TYPE(QuendraRewardedAdScript) {
    // Scene data and buttons refer to these names as text, so renaming a member must leave its
    // string unchanged.
    type.Field("DB_Key", &QuendraRewardedAdScript::DB_Key)
        .Field("textObjName", &QuendraRewardedAdScript::textObjName)
        .Field("IsRewardedValueInt", &QuendraRewardedAdScript::IsRewardedValueInt)
        .Field("RewardedValueInt", &QuendraRewardedAdScript::RewardedValueInt)
        .Field("RewardedValueFloat", &QuendraRewardedAdScript::RewardedValueFloat)
        .Field("isRewardedAdsOneButtonClick", &QuendraRewardedAdScript::isRewardedAdsOneButtonClick)
        .Field("gameId", &QuendraRewardedAdScript::gameId)
        .Field("myPlacementId", &QuendraRewardedAdScript::myPlacementId)
        .Static("isRewardedAdsOneButtonClickStatic",
                &QuendraRewardedAdScript::isRewardedAdsOneButtonClickStatic)
        .Method("ShowRewardedAdQuendra", &QuendraRewardedAdScript::ShowRewardedAdQuendra)
        .Method("UpdateCoins", &QuendraRewardedAdScript::UpdateCoins)
        .Method("OpenMenuScene", &QuendraRewardedAdScript::OpenMenuScene);
}

}  // namespace game
