/*
 * Gives each button of the interstitial panel a method that sends one operation name to the
 * interstitial manager, found afresh through CallAdManager on every press. The component stores
 * nothing, so its methods may be called in any order.
 */
#include "game/ads/interface_instersial_ads_button_script.h"

#include "engine/core/registry.h"
#include "game/ads/ad_host.h"

namespace game {

void InterfaceInstersialAdsButtonScript::Forward(const char* operation) {
    // Whether the call was made is not passed on: a missing host, manager or operation looks the
    // same to the button.
    CallAdManager(GetWorld(), kInterstitialManagerType, operation);
}

void InterfaceInstersialAdsButtonScript::ShowQuendraAd() {
    Forward("ShowInstersialQuendraAd");
}
void InterfaceInstersialAdsButtonScript::LoadAdmobAd() {
    Forward("LoadInstersialAdmob");
}
void InterfaceInstersialAdsButtonScript::ShowAdmobAdd() {
    Forward("ShowInstersialAdmob");
}
void InterfaceInstersialAdsButtonScript::LoadChartboostAdd() {
    Forward("LoadChartboostInterstitial");
}
void InterfaceInstersialAdsButtonScript::ShowChartboostAdd() {
    Forward("ShowChartboostInterstitial");
}
void InterfaceInstersialAdsButtonScript::LoadAppLovinAdd() {
    // ApLovin with one p is the name the manager is asked for and must be kept, since the lookup
    // is by text.
    Forward("LoadApLovinInterstitial");
}
void InterfaceInstersialAdsButtonScript::ShowAppLovinAdd() {
    Forward("ShowApLovinInterstitial");
}
void InterfaceInstersialAdsButtonScript::LoadAddColonyAdd() {
    Forward("LoadAdColonyInterstitial");
}
void InterfaceInstersialAdsButtonScript::ShowAddColonyAdd() {
    Forward("ShowAdColonyInterstitial");
}
void InterfaceInstersialAdsButtonScript::ShowAllAdds() {
    Forward("ShowAllInterstitialAds");
}

void InterfaceInstersialAdsButtonScript::OpenNextSceneAsync(std::string levelName) {
    // The level name travels as a string argument, so the manager's operation must be registered
    // as taking one. For "Level Dry" the record reads OpenNextSceneAsync(Level Dry); with no host,
    // no scene is loaded.
    CallAdManager(GetWorld(), kInterstitialManagerType, "OpenNextSceneAsync", std::move(levelName));
}

HS_REGISTER_TYPE(InterfaceInstersialAdsButtonScript) {
    using T = InterfaceInstersialAdsButtonScript;
    // These names are what button data uses; apart from OpenNextSceneAsync they differ from the
    // manager's operation names sent above.
    type.Method("ShowQuendraAd", &T::ShowQuendraAd)
        .Method("LoadAdmobAd", &T::LoadAdmobAd)
        .Method("ShowAdmobAdd", &T::ShowAdmobAdd)
        .Method("LoadChartboostAdd", &T::LoadChartboostAdd)
        .Method("ShowChartboostAdd", &T::ShowChartboostAdd)
        .Method("LoadAppLovinAdd", &T::LoadAppLovinAdd)
        .Method("ShowAppLovinAdd", &T::ShowAppLovinAdd)
        .Method("LoadAddColonyAdd", &T::LoadAddColonyAdd)
        .Method("ShowAddColonyAdd", &T::ShowAddColonyAdd)
        .Method("ShowAllAdds", &T::ShowAllAdds)
        .Method("OpenNextSceneAsync", &T::OpenNextSceneAsync);
}

}  // namespace game
