// The ad inspector: F4 opens and closes it, it shows each network's state, the pending requests,
// timers and delayed calls and the last events, its buttons change the networks' settings, and
// its texts follow the state a few times a second while it is open, not while it is closed.

#include "packages/ads/ad_inspector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "packages/ads/ad_backend.h"
#include "packages/ads/admob.h"

namespace {

using ads::AdBackend;
using ads::AdInspector;
using ads::Network;
using ::testing::HasSubstr;
using ::testing::Not;

// Plays the inspector as a user would, with key presses and button clicks, and reads the result
// back from text objects found by path under the window. Each test gets a freshly loaded scene
// with the inspector installed, and reaches the ad backend of the same world to set up state or
// check what a click did. Game time moves only through Frames, at 60 frames a second, so a change
// made straight on the backend needs frames before an open window shows it, while a click or an
// opening shows at once.
class AdInspectorTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
        inspector = &AdInspector::Install(World());
    }

    // Down and up each get a frame of their own, so two calls in a row count as two separate
    // presses. A call therefore also advances the game by two frames.
    void PressF4() {
        engine->Scripted().KeyDown(engine::Key::F4);
        Frames(1);
        engine->Scripted().KeyUp(engine::Key::F4);
        Frames(1);
    }
    // The window is null until the first opening and merely inactive after a close; both count as
    // not shown.
    bool Shown() {
        engine::SceneObject* window = inspector->Window();
        return window && window->ActiveInHierarchy();
    }
    // A missing object gives a marker holding its path instead of stopping the test, so a failed
    // match names what was not found.
    std::string TextAt(const std::string& path) {
        const auto* text = ComponentOn<engine::Text>("AdInspector/Window/" + path);
        return text ? text->GetText() : "<no text at " + path + ">";
    }
    // Every line of one of the window's lists ("Pending" or "Event"), one after the other.
    std::string List(const char* name) {
        std::string all;
        // The lines are named by index from 0, as in Pending0 and Pending1. The newline keeps a
        // search from matching across two of them.
        for (std::size_t i = 0; i < AdInspector::kListLines; ++i)
            all += TextAt(name + std::to_string(i)) + "\n";
        return all;
    }
    void Press(const std::string& path) {
        auto* button = ComponentOn<engine::Button>("AdInspector/Window/" + path);
        // A failed ASSERT leaves only this helper, not the test that called it; the check still
        // keeps the null button from being clicked.
        ASSERT_NE(button, nullptr) << path;
        EXPECT_TRUE(button->Click()) << path;
    }
    AdBackend& Backend() { return AdBackend::Of(World()); }

    AdInspector* inspector = nullptr;
};

TEST_F(AdInspectorTest, F4OpensAndClosesItAndNothingIsMadeBeforeItFirstOpens) {
    Frames(3);
    EXPECT_EQ(inspector->Window(), nullptr);
    // Find can answer null, whereas Backend() returns a reference and could not show that there is
    // none.
    EXPECT_EQ(AdBackend::Find(World()), nullptr) << "a closed inspector leaves the ads alone";
    PressF4();
    EXPECT_TRUE(inspector->IsOpen());
    EXPECT_TRUE(Shown());
    PressF4();
    EXPECT_FALSE(inspector->IsOpen());
    EXPECT_FALSE(Shown());
    PressF4();
    EXPECT_TRUE(Shown());
    Press("Close");
    EXPECT_FALSE(Shown());
}

TEST_F(AdInspectorTest, ItShowsARequestWaitingThenTheReadyAdAndItsEvent) {
    std::string error;
    // Both settings are made before the load, so the request is answered after 2 s and with an ad.
    ASSERT_TRUE(Backend().ChangeSetting(Network::AdMob, "latency", "2", error)) << error;
    ASSERT_TRUE(Backend().ChangeSetting(Network::AdMob, "fill", "1", error)) << error;
    ads::admob::InterstitialAd ad(World(), ads::admob::kTestInterstitialUnit);
    ad.LoadAd({});
    // No frame has run since the load, so the countdown still stands at its full 2.0 s.
    inspector->Open();
    EXPECT_THAT(TextAt("AdMob/interstitial"), HasSubstr("not ready, 1 waiting"));
    EXPECT_THAT(TextAt("AdMob/interstitial"), HasSubstr("loads 1  shows 0  hides 0"));
    EXPECT_THAT(TextAt("AdMob/banner"), HasSubstr("loads 0"));
    EXPECT_THAT(List("Pending"), HasSubstr("2.0 s  AdMob interstitial request"));
    EXPECT_THAT(List("Event"), HasSubstr("no events yet"));
    Frames(150);  // 2.5 s: answered, and the texts refreshed since
    EXPECT_THAT(TextAt("AdMob/interstitial"), HasSubstr("ready"));
    EXPECT_THAT(TextAt("AdMob/interstitial"), Not(HasSubstr("waiting")));
    // Nothing was asked of this network, so AdMob's answer must not show in its row.
    EXPECT_THAT(TextAt("Quendra/interstitial"), HasSubstr("not ready"));
    EXPECT_THAT(List("Pending"), Not(HasSubstr("request")));
    EXPECT_THAT(List("Event"), HasSubstr("AdMob interstitial: loaded"));
}

TEST_F(AdInspectorTest, TheGamesPendingDelayedCallsAreListedWithTheirCountdown) {
    auto* probe = ComponentOn<test::Probe>("A");
    ASSERT_NE(probe, nullptr);
    probe->Invoke("Ping", 3.0);
    // 60 frames are 1 s, which leaves 2.0 of the 3 s delay.
    Frames(60);
    inspector->Open();
    EXPECT_THAT(List("Pending"), HasSubstr("2.0 s  Probe.Ping on \"A\""));
}

TEST_F(AdInspectorTest, ItsButtonsChangeTheNetworksSettingsAndShowTheNewValues) {
    inspector->Open();
    // Read rather than written out, so the test does not depend on the default latency.
    const double latency = Backend().Settings(Network::AppLovin).latency;
    struct Case {
        const char* button;
        float fill;
        const char* fillText;
    };
    for (const Case c :
         {Case{"Fill0", 0.0f, "0"}, Case{"Fill.5", 0.5f, "0.5"}, Case{"Fill1", 1.0f, "1"}}) {
        SCOPED_TRACE(c.button);
        // No frame runs between the click and the checks, so the click itself has to update the
        // text.
        Press(std::string("AppLovin/") + c.button);
        EXPECT_FLOAT_EQ(Backend().Settings(Network::AppLovin).fill, c.fill);
        EXPECT_EQ(TextAt("AppLovin/Fill"), c.fillText);
    }
    Press("AppLovin/LatencyUp");
    EXPECT_DOUBLE_EQ(Backend().Settings(Network::AppLovin).latency,
                     latency + AdInspector::kLatencyStep);
    // Twenty steps down reach 0 only if the starting latency is at most 19 steps, as one was just
    // added. Any clicks left over test the lower limit.
    for (int i = 0; i < 20; ++i)
        Press("AppLovin/LatencyDown");
    EXPECT_DOUBLE_EQ(Backend().Settings(Network::AppLovin).latency, 0.0) << "never below 0";
    EXPECT_EQ(TextAt("AppLovin/Latency"), "0.0 s");
    Press("AdColony/Offline");
    EXPECT_TRUE(Backend().Settings(Network::AdColony).offline);
    EXPECT_EQ(TextAt("AdColony/Offline/Label"), "OFFLINE");
    Press("AdColony/Offline");
    EXPECT_FALSE(Backend().Settings(Network::AdColony).offline);
    EXPECT_FALSE(Backend().Settings(Network::AppLovin).offline) << "each row changes its own";
}

TEST_F(AdInspectorTest, TheTextsFollowTheStateWhileOpenAndStandStillWhileClosed) {
    std::string error;
    inspector->Open();
    // Changed behind the inspector's back, so only its timed refresh can bring the new value to
    // the text.
    ASSERT_TRUE(Backend().ChangeSetting(Network::Chartboost, "fill", "0.25", error)) << error;
    Frames(1);
    EXPECT_NE(TextAt("Chartboost/Fill"), "0.25") << "not at every frame";
    Frames(15);  // a quarter of a second
    EXPECT_EQ(TextAt("Chartboost/Fill"), "0.25");

    inspector->Close();
    ASSERT_TRUE(Backend().ChangeSetting(Network::Chartboost, "fill", "0.75", error)) << error;
    Frames(60);
    EXPECT_EQ(TextAt("Chartboost/Fill"), "0.25") << "closed, nothing is refreshed";
    // The press runs just two frames, so the new value comes from the opening and not from a wait
    // like the one above.
    PressF4();
    EXPECT_EQ(TextAt("Chartboost/Fill"), "0.75") << "opening shows the state at once";
}

}  // namespace
