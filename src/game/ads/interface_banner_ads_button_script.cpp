/*
 * Turns button presses into calls on the banner manager. Each banner method passes a fixed
 * operation name to Forward, which has CallAdManager look up the host and manager at that moment,
 * so the panel keeps no state and needs no set-up order. OpenNextSceneNormal is the exception: it
 * goes straight to the scene manager.
 */
#include "game/ads/interface_banner_ads_button_script.h"

#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_host.h"

namespace game {

void InterfaceBannerAdsButtonScript::Forward(const char* operation) {
    // No argument is passed, so the operation must be registered as taking none, or the call is
    // refused. The result is dropped, which leaves a failed press silent.
    CallAdManager(GetWorld(), kBannerManagerType, operation);
}

void InterfaceBannerAdsButtonScript::LoadQuendraBanner() {
    Forward("LoadQuendraBanner");
}
void InterfaceBannerAdsButtonScript::ShowQuendraBanner() {
    Forward("ShowQuendraBanner");
}
void InterfaceBannerAdsButtonScript::DestroyQuendraBanner() {
    Forward("HideQuendraBanner");
}
void InterfaceBannerAdsButtonScript::LoadAdmobBanner() {
    // Button and manager names differ in word order here. The string is looked up at run time, so
    // a misspelling would still compile and the button would do nothing.
    Forward("LoadBannerAdmob");
}
void InterfaceBannerAdsButtonScript::ShowAdmobBanner() {
    Forward("ShowBannerAdmob");
}
void InterfaceBannerAdsButtonScript::HideAdmobBanner() {
    Forward("HideBannerAdmob");
}
void InterfaceBannerAdsButtonScript::DsetroyAdmobBanner() {
    Forward("DestroyBannerAdmob");
}
void InterfaceBannerAdsButtonScript::LoadAppLovinBanner() {
    Forward("LoadAppLovinBanner");
}
void InterfaceBannerAdsButtonScript::ShowAppLovinBanner() {
    Forward("ShowAppLovinBanner");
}
void InterfaceBannerAdsButtonScript::HideAppLovinBanner() {
    Forward("HideAppLovinBanner");
}
void InterfaceBannerAdsButtonScript::LoadAddcolonyBanner() {
    Forward("LoadBannerAdColony");
}
void InterfaceBannerAdsButtonScript::ShowAddcolonyBanner() {
    Forward("ShowBannerAdColony");
}
void InterfaceBannerAdsButtonScript::HideAddcolonyBanner() {
    Forward("HideBannerAdColony");
}
void InterfaceBannerAdsButtonScript::LoadAllBanners() {
    // Singular in the manager's name, unlike the method's own.
    Forward("LoadAllBanner");
}
void InterfaceBannerAdsButtonScript::ShowAllBanners() {
    Forward("ShowAllBannerAds");
}
void InterfaceBannerAdsButtonScript::HideAllBanners() {
    Forward("HideAllBannerAds");
}

void InterfaceBannerAdsButtonScript::OpenNextSceneNormal(std::string levelName) {
    // Bypasses CallAdManager, so AdHostCalls gets no entry for this scene change.
    Service<engine::SceneManager>().LoadScene(levelName);
}

HS_REGISTER_TYPE(InterfaceBannerAdsButtonScript) {
    using T = InterfaceBannerAdsButtonScript;
    // Buttons name their target method by these strings, so the odd spellings, DsetroyAdmobBanner
    // among them, must stay as they are unless the button data changes too.
    type.Method("LoadQuendraBanner", &T::LoadQuendraBanner)
        .Method("ShowQuendraBanner", &T::ShowQuendraBanner)
        .Method("DestroyQuendraBanner", &T::DestroyQuendraBanner)
        .Method("LoadAdmobBanner", &T::LoadAdmobBanner)
        .Method("ShowAdmobBanner", &T::ShowAdmobBanner)
        .Method("HideAdmobBanner", &T::HideAdmobBanner)
        .Method("DsetroyAdmobBanner", &T::DsetroyAdmobBanner)
        .Method("LoadAppLovinBanner", &T::LoadAppLovinBanner)
        .Method("ShowAppLovinBanner", &T::ShowAppLovinBanner)
        .Method("HideAppLovinBanner", &T::HideAppLovinBanner)
        .Method("LoadAddcolonyBanner", &T::LoadAddcolonyBanner)
        .Method("ShowAddcolonyBanner", &T::ShowAddcolonyBanner)
        .Method("HideAddcolonyBanner", &T::HideAddcolonyBanner)
        .Method("LoadAllBanners", &T::LoadAllBanners)
        .Method("ShowAllBanners", &T::ShowAllBanners)
        .Method("HideAllBanners", &T::HideAllBanners)
        .Method("OpenNextSceneNormal", &T::OpenNextSceneNormal);
}

}  // namespace game
