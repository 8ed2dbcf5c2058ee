#pragma once
// Privacy consent, asked once: until the player confirms, the consent panel stands in place of
// the menu's canvases and banner ads stay hidden; once confirmed, the consent is stored under
// "Privacy" (the exact text "true"; anything else, "True" included, is no consent) and every
// later start opens on the menus, with banners allowed.
//
//   {"type": "PrivacyCanvas", "fields": {"privacyCanvas": {"ref": "privacy"},
//       "menuCanvas": [{"ref": "main"}], "privacyPolicyUrl": "https://example.org/privacy"}}
//
// The menu canvases are active exactly when the consent panel is not. The banners are shown and
// hidden through the gated call to the ad host (ad_gate.h): nothing without a host, the line
// "Put your functionality here" without a connection.
//
// The privacy-policy link is a scene setting and opens only an http or https address (the app's
// URL opener refuses anything else, logged).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class PrivacyCanvas : public engine::Component {
public:
    static constexpr const char* kConsentKey = "Privacy";
    static constexpr const char* kConsentGiven = "true";
    static constexpr int kRewardedBuildIndex = 2;

    engine::Ref<engine::SceneObject> privacyCanvas;            // the consent panel
    std::vector<engine::Ref<engine::SceneObject>> menuCanvas;  // shown exactly while it is not
    std::string privacyPolicyUrl;                              // the policy page

    // The consent panel's confirm button: stores the consent, shows the menus and the banners.
    void privacyDoneBtn();
    // Shows the consent panel again (consent stays given) and hides the banners.
    void privacyOpenBtn();
    // Loads the rewarded-video screen at build index 2 at once.
    void OpenRewardedScene();
    // Opens privacyPolicyUrl in the system browser.
    void OpenPrivacyPolicy();

    // Whether the store holds the consent.
    static bool HasConsent(const engine::World& world);

    void Awake() override;

private:
    void ShowPanel(bool panel);
};

}  // namespace game
