/*
 * Switches between a consent panel and the menu canvases according to one stored string. Awake,
 * the confirm button and the reopen button all go through ShowPanel, which sets the panel, the
 * canvases and the banner ads from a single flag, so the three cannot drift apart. The remaining
 * handlers load a scene and open the policy page.
 */
#include "game/frontend/privacy_canvas.h"

#include "engine/app/app.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_gate.h"

namespace game {

// A missing store counts as no consent, so Awake then shows the panel.
bool PrivacyCanvas::HasConsent(const engine::World& world) {
    const engine::PrefStore* prefs = world.GetServices().Find<engine::PrefStore>();
    return prefs && prefs->GetString(kConsentKey) == kConsentGiven;
}

void PrivacyCanvas::ShowPanel(bool panel) {
    engine::SetActive(privacyCanvas, panel);
    for (const auto& canvas : menuCanvas) {
        engine::SetActive(canvas, !panel);
    }
    CallAdHost(GetWorld(), {panel ? AdCall::HideAllBannerAds : AdCall::ShowAllBannerAds});
}

void PrivacyCanvas::Awake() {
    ShowPanel(!HasConsent(GetWorld()));
}

// The consent is stored before the panel closes, so a later Awake that finds it opens on the
// menus.
void PrivacyCanvas::privacyDoneBtn() {
    Service<engine::PrefStore>().SetString(kConsentKey, kConsentGiven);
    ShowPanel(false);
}

void PrivacyCanvas::privacyOpenBtn() {
    ShowPanel(true);
}

void PrivacyCanvas::OpenRewardedScene() {
    Service<engine::SceneManager>().LoadScene(kRewardedBuildIndex);
}

void PrivacyCanvas::OpenPrivacyPolicy() {
    Service<engine::App>().OpenURL(privacyPolicyUrl);
}

HS_REGISTER_TYPE(PrivacyCanvas) {
    type.Field("privacyCanvas", &PrivacyCanvas::privacyCanvas)
        .Field("menuCanvas", &PrivacyCanvas::menuCanvas)
        .Field("privacyPolicyUrl", &PrivacyCanvas::privacyPolicyUrl)
        .Method("privacyDoneBtn", &PrivacyCanvas::privacyDoneBtn)
        .Method("privacyOpenBtn", &PrivacyCanvas::privacyOpenBtn)
        .Method("OpenRewardedScene", &PrivacyCanvas::OpenRewardedScene)
        .Method("OpenPrivacyPolicy", &PrivacyCanvas::OpenPrivacyPolicy);
}

}  // namespace game
