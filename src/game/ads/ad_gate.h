#pragma once
// The gated call to the ad host. All advertising runs through one persistent scene object named
// "AdCallScriptPrefab" that carries the interstitial manager and the banner manager. Game code
// never keeps a reference to it: each call looks the host up by name, checks that the internet
// can be reached, and then calls the managers' operations in the order given.
//
//   game::CallAdHost(GetWorld(), {game::AdCall::ShowAllInterstitialAds,
//                                 game::AdCall::ShowAllBannerAds});
//
// The steps: no host, nothing happens and nothing is logged; no network, the line
// "Put your functionality here" is logged and nothing else happens; otherwise each operation is
// made in turn, the host looked up again before each one. A manager (or operation) the host does
// not carry is skipped silently. The managers are reached by their registered type names, so the
// level code does not depend on the ad module.

#include <initializer_list>

#include "game/ads/ad_host.h"

namespace engine {
class World;
}

namespace game {

// The operations game code asks of the ad managers.
enum class AdCall {
    ShowAllInterstitialAds,  // on AdCallScriptsInterstitialAll
    ShowAllBannerAds,        // on AdCallScriptBannerAll
    HideAllBannerAds,        // on AdCallScriptBannerAll
};

// The gated call in `world`: host, then reachability, then each operation in order.
void CallAdHost(engine::World& world, std::initializer_list<AdCall> calls);

// Hides the interstitial manager's `loadingBarPanel` when the host and the panel exist; no
// reachability test. Returns whether a panel was hidden.
bool HideAdHostLoadingBarPanel(engine::World& world);

}  // namespace game
