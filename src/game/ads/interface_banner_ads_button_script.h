#pragma once
// The banner test panel: a tester's buttons that drive each network's banner by hand through
// the banner manager on the ad host. The component has no fields and does nothing by itself;
// each method is a button's target and forwards to one operation of the host's
// `AdCallScriptBannerAll`:
//
//   {"type": "Button", "fields": {"onClick": [
//       {"target": "panel", "type": "InterfaceBannerAdsButtonScript", "method":
//       "ShowAdmobBanner"}]}}
//
// Without a host a button does nothing and logs nothing; the panel does not test the network
// (what an offline network answers is the manager's business). `DestroyQuendraBanner` only hides
// the Quendra banner, so a later `ShowQuendraBanner` brings it back. `OpenNextSceneNormal` needs
// no host: it loads the named scene at once, the way between the test scenes and back to the menu.

#include <string>

#include "engine/core/component.h"

namespace game {

class InterfaceBannerAdsButtonScript : public engine::Component {
public:
    void LoadQuendraBanner();
    void ShowQuendraBanner();
    void DestroyQuendraBanner();  // the manager's HideQuendraBanner
    void LoadAdmobBanner();       // LoadBannerAdmob
    void ShowAdmobBanner();       // ShowBannerAdmob
    void HideAdmobBanner();       // HideBannerAdmob
    void DsetroyAdmobBanner();    // DestroyBannerAdmob
    void LoadAppLovinBanner();
    void ShowAppLovinBanner();
    void HideAppLovinBanner();
    void LoadAddcolonyBanner();  // LoadBannerAdColony
    void ShowAddcolonyBanner();  // ShowBannerAdColony
    void HideAddcolonyBanner();  // HideBannerAdColony
    void LoadAllBanners();       // LoadAllBanner
    void ShowAllBanners();       // ShowAllBannerAds
    void HideAllBanners();       // HideAllBannerAds
    void OpenNextSceneNormal(std::string levelName);

private:
    void Forward(const char* operation);
};

}  // namespace game
