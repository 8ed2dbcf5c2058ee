// Privacy consent: what the stored "Privacy" opens on, the confirm and reopen buttons, the banner
// step through the ad host, and the policy link.

#include "game/frontend/privacy_canvas.h"
#include "game/ads/ad_call_script_banner_all.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/prefs/pref_store.h"
#include "game/support/level_fixture.h"

namespace game_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes the place of the app's opener so that no browser starts. The app owns the opener once it
// is set, so the addresses go into a vector that the test keeps and can still read; that vector
// has to outlive the last Open call.
class RecordingOpener : public engine::UrlOpener {
public:
    explicit RecordingOpener(std::vector<std::string>& opened) : opened_(opened) {}
    bool Open(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

private:
    std::vector<std::string>& opened_;
};

// A consent panel, two menu canvases and, unless a test removes it, the ad host.
class PrivacyCanvasTest : public GameTest {
protected:
    // The base set-up comes first, since the world used below belongs to the engine it starts. The
    // world owns the objects; the pointers here are only for looking at them.
    void SetUp() override {
        GameTest::SetUp();
        const int scene = World().ActiveSceneId();
        panel = &World().CreateObject("Consent", scene);
        menus[0] = &World().CreateObject("Main", scene);
        menus[1] = &World().CreateObject("Extra", scene);
        host = &World().CreateObject("AdCallScriptPrefab", scene);
        host->AddComponent<game::AdCallScriptBannerAll>();
    }

    // A PrivacyCanvas made now, as a scene load makes it.
    game::PrivacyCanvas& Create() {
        // The object is held back with place=false until its fields are filled in. Tests check the
        // panels straight after Create, with no frame run, so the component's opening work happens
        // inside Place and needs the panel and menus set by then.
        engine::SceneObject& o =
            World().CreateObject("Privacy", World().ActiveSceneId(), nullptr, /*place=*/false);
        auto& privacy = o.AddComponent<game::PrivacyCanvas>();
        privacy.privacyCanvas = panel;
        privacy.menuCanvas = {menus[0], menus[1]};
        World().Place({&o});
        return privacy;
    }
    // PanelUp and MenusUp are not opposites: with the panel and a menu both active, or only one
    // menu active, both return false. That is why a half-done switch fails either check.
    bool PanelUp() const {
        return panel->ActiveSelf() && !menus[0]->ActiveSelf() && !menus[1]->ActiveSelf();
    }
    bool MenusUp() const {
        return !panel->ActiveSelf() && menus[0]->ActiveSelf() && menus[1]->ActiveSelf();
    }

    engine::SceneObject* panel = nullptr;
    engine::SceneObject* menus[2] = {};
    engine::SceneObject* host = nullptr;
};

// A null `stored` and an empty one are separate cases: null leaves the key out of the store, ""
// writes it with no text.
struct StoredCase {
    const char* name;
    const char* stored;  // null: no key
    bool consent;
};

// Its name is the name the test goes by (CTest shows it in place of the index).
void PrintTo(const StoredCase& c, std::ostream* out) {
    *out << c.name;
}

class PrivacyCanvasStoredTest : public PrivacyCanvasTest,
                                public ::testing::WithParamInterface<StoredCase> {};

TEST_P(PrivacyCanvasStoredTest, OnlyTheExactTextTrueCountsAsConsent) {
    if (GetParam().stored) engine->Prefs().SetString("Privacy", GetParam().stored);
    Create();
    EXPECT_EQ(MenusUp(), GetParam().consent);
    EXPECT_EQ(PanelUp(), !GetParam().consent);
    // Creation makes exactly one banner call, matching the side that is shown.
    EXPECT_THAT(AdCalls(),
                ElementsAre(GetParam().consent ? "ShowAllBannerAds" : "HideAllBannerAds"));
}

INSTANTIATE_TEST_SUITE_P(Stored, PrivacyCanvasStoredTest,
                         ::testing::Values(StoredCase{"Nothing", nullptr, false},
                                           StoredCase{"Empty", "", false},
                                           StoredCase{"True", "true", true},
                                           StoredCase{"Capitalised", "True", false},
                                           StoredCase{"Yes", "yes", false},
                                           StoredCase{"TrailingSpace", "true ", false}));

TEST_F(PrivacyCanvasTest, ConfirmingStoresTheConsentShowsTheMenusAndTheBanners) {
    game::PrivacyCanvas& privacy = Create();
    // Create has already made its own HideAllBannerAds call, as nothing was stored; clearing the
    // list leaves only what the button causes.
    AdCalls().clear();
    privacy.privacyDoneBtn();
    EXPECT_EQ(engine->Prefs().GetString("Privacy"), "true");
    EXPECT_TRUE(MenusUp());
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllBannerAds"));

    // Stands for a restart: the old component goes, a frame passes, and a new one has only the
    // store to learn the consent from.
    World().Destroy(privacy.GetObject());
    Frames(1);
    AdCalls().clear();
    Create();
    EXPECT_TRUE(MenusUp()) << "the next start opens on the menus";
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllBannerAds"));
}

TEST_F(PrivacyCanvasTest, ReopeningThePanelHidesTheBannersButKeepsTheConsent) {
    // Stored before Create, because the component reads the consent while it is being placed.
    engine->Prefs().SetString("Privacy", "true");
    game::PrivacyCanvas& privacy = Create();
    AdCalls().clear();
    privacy.privacyOpenBtn();
    EXPECT_TRUE(PanelUp());
    EXPECT_THAT(AdCalls(), ElementsAre("HideAllBannerAds"));
    EXPECT_EQ(engine->Prefs().GetString("Privacy"), "true");
    // A second start shows that reopening the panel was no withdrawal: the menus come up again
    // from the unchanged store.
    World().Destroy(privacy.GetObject());
    Frames(1);
    Create();
    EXPECT_TRUE(MenusUp());
}

TEST_F(PrivacyCanvasTest, OfflineThePanelsSwitchAndTheLineIsLoggedInsteadOfABannerCall) {
    // Set before Create, whose own banner step must already find the network down.
    SetNetwork(false);
    game::PrivacyCanvas& privacy = Create();
    privacy.privacyDoneBtn();
    EXPECT_TRUE(MenusUp());
    EXPECT_THAT(AdCalls(), IsEmpty());
    // One line from the creation, which would have hidden the banners, and one from the confirm
    // button, which would have shown them.
    EXPECT_EQ(engine::Log::Count("Put your functionality here"), 2);
}

TEST_F(PrivacyCanvasTest, WithoutAnAdHostThePanelsSwitchAndNothingElseHappens) {
    // The host has to be gone before Create, which already looks for it in its banner step.
    World().Destroy(*host);
    Frames(1);
    game::PrivacyCanvas& privacy = Create();
    EXPECT_TRUE(PanelUp());
    privacy.privacyDoneBtn();
    EXPECT_TRUE(MenusUp());
    EXPECT_THAT(AdCalls(), IsEmpty());
    // This sets a missing host apart from a missing network: offline logs the line, no host logs
    // nothing.
    EXPECT_EQ(engine::Log::Count("Put your functionality here"), 0);
}

TEST_F(PrivacyCanvasTest, ThePolicyLinkOpensOnlyAWebAddress) {
    std::vector<std::string> opened;
    engine->GetApp().SetUrlOpener(std::make_unique<RecordingOpener>(opened));
    game::PrivacyCanvas& privacy = Create();
    // Only the http and https addresses reach the opener, in the order they were tried; the file,
    // script and empty ones are turned away.
    for (const char* url : {"https://example.org/privacy", "http://example.org/p",
                            "file:///etc/passwd", "javascript:alert(1)", ""}) {
        privacy.privacyPolicyUrl = url;
        privacy.OpenPrivacyPolicy();
    }
    EXPECT_THAT(opened, ElementsAre("https://example.org/privacy", "http://example.org/p"));
    // A refused address is written to the log, so a wrong link in scene data can be traced.
    EXPECT_TRUE(engine::Log::Contains("file:///etc/passwd"));
}

}  // namespace
}  // namespace game_test
