#pragma once
// The interstitial test panel: a tester's buttons that load and show each network's
// interstitial by hand through the interstitial manager on the ad host. The component has no
// fields and does nothing by itself; each method is a button's target and forwards to one
// operation of the host's `AdCallScriptsInterstitialAll`:
//
//   {"type": "Button", "fields": {"onClick": [
//       {"target": "panel", "type": "InterfaceInstersialAdsButtonScript",
//        "method": "ShowAdmobAdd"}]}}
//
// Without a host a button does nothing and logs nothing; the panel does not test the network.
// `OpenNextSceneAsync` goes through the manager too: its loading panel carries the load.

#include <string>

#include "engine/core/component.h"

namespace game {

class InterfaceInstersialAdsButtonScript : public engine::Component {
public:
    void ShowQuendraAd();      // the manager's ShowInstersialQuendraAd
    void LoadAdmobAd();        // LoadInstersialAdmob
    void ShowAdmobAdd();       // ShowInstersialAdmob
    void LoadChartboostAdd();  // LoadChartboostInterstitial
    void ShowChartboostAdd();  // ShowChartboostInterstitial
    void LoadAppLovinAdd();    // LoadApLovinInterstitial
    void ShowAppLovinAdd();    // ShowApLovinInterstitial
    void LoadAddColonyAdd();   // LoadAdColonyInterstitial
    void ShowAddColonyAdd();   // ShowAdColonyInterstitial
    void ShowAllAdds();        // ShowAllInterstitialAds
    void OpenNextSceneAsync(std::string levelName);

private:
    void Forward(const char* operation);
};

}  // namespace game
