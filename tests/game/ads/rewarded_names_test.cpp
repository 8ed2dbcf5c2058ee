// The names that the rewarded screens' scene data, buttons and delayed calls use for the five
// rewarded components: a rename here breaks scene data silently.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "game/support/registered_names.h"

namespace game_test {
namespace {

using engine::ArgKind;

// The names are matched as text, so spellings such as "Vedio" and "Add" are part of the contract
// and a tidier method name would fail here. The last entry of each row is the argument the button
// passes: OpenMenuScene takes a number, the others nothing.
TEST(RewardedNamesTest, ButtonTargetsAndTheBackOffsCallAreCallableByTheirNames) {
    ExpectButtonTargets({
        {"QuendraRewardedAdScript", "ShowRewardedAdQuendra", ArgKind::None},
        {"QuendraRewardedAdScript", "UpdateCoins", ArgKind::None},
        {"QuendraRewardedAdScript", "OpenMenuScene", ArgKind::Int},
        {"AdmobRewardedAdScriptLegacy", "ShowRewardedAdAdmob", ArgKind::None},
        {"AdmobRewardedAdScriptLegacy", "LoadRewardedAddAdmob", ArgKind::None},
        {"AdmobRewardedAdScriptLegacy", "CreateAndLoadRewardedAd", ArgKind::None},
        {"AppLovinRewardedAdScript", "InitializeRewardedAds", ArgKind::None},
        {"AppLovinRewardedAdScript", "LoadRewardedAd", ArgKind::None},
        {"AppLovinRewardedAdScript", "ShowRewardedAdApplovin", ArgKind::None},
        {"ChartboostRewadedAdScript", "ShowChartboostRewardedVedio", ArgKind::None},
        {"AdColonyRewardedAdScript", "ShowAdColonyRewardedAd", ArgKind::None},
        {"AdColonyRewardedAdScript", "LoadAdcolonyRewardedAd", ArgKind::None},
    });
}

// Each field is looked up by text in the registry, the way a scene refers to it, so a renamed
// member fails here even though all the C++ still compiles.
TEST(RewardedNamesTest, EditorFieldsAndTheOneButtonModeAreNamedAsTheScenesWriteThem) {
    struct Case {
        const char* type;
        const char* field;
    };
    const Case cases[] = {
        {"QuendraRewardedAdScript", "DB_Key"},
        {"QuendraRewardedAdScript", "textObjName"},
        {"QuendraRewardedAdScript", "IsRewardedValueInt"},
        {"QuendraRewardedAdScript", "RewardedValueInt"},
        {"QuendraRewardedAdScript", "RewardedValueFloat"},
        {"QuendraRewardedAdScript", "isRewardedAdsOneButtonClick"},
        {"QuendraRewardedAdScript", "gameId"},
        {"QuendraRewardedAdScript", "myPlacementId"},
        {"AdmobRewardedAdScriptLegacy", "AdmobRewardedAdID"},
        {"AppLovinRewardedAdScript", "adUnitId"},
        {"AdColonyRewardedAdScript", "AdColonyRewardedZoneID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const engine::TypeInfo* type = engine::Registry::Instance().Find(c.type);
        // Fatal, because the next line goes through the pointer; a missing field is not, so one
        // run reports all the missing fields up to a missing type.
        ASSERT_NE(type, nullptr);
        EXPECT_NE(type->FindField(c.field), nullptr);
    }
    const engine::TypeInfo* quendra = engine::Registry::Instance().Find("QuendraRewardedAdScript");
    ASSERT_NE(quendra, nullptr);
    // The one-button mode is a static, found through FindStatic, so it has no row in the table of
    // fields.
    EXPECT_NE(quendra->FindStatic("isRewardedAdsOneButtonClickStatic"), nullptr);
    // Chartboost's component has no field in the table, which leaves its type name to be checked
    // by itself.
    EXPECT_NE(engine::Registry::Instance().Find("ChartboostRewadedAdScript"), nullptr);
}

}  // namespace
}  // namespace game_test
