// The simulated ad servers: answers after the latency on unscaled time, the seeded fill, the ad
// on the screen with its input and audio, and events that never reach a handler that is gone.

#include "packages/ads/ad_backend.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "packages/ads/ad_screen.h"
#include "packages/ads/admob.h"
#include "packages/ads/applovin.h"

namespace {

using ads::AdBackend;
using ads::Format;
using ads::Network;

class AdBackendTest : public test::EngineTest {
protected:
    AdBackend& Backend() { return AdBackend::Of(World()); }
    // Frames of the fixed 1/60 s until `seconds` have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(AdBackendTest, AnswersComeAfterTheLatencyOnUnscaledTimeEvenWhileTheGameStandsStill) {
    std::string error;
    ASSERT_TRUE(Backend().ChangeSetting(Network::AdMob, "latency", "1", error)) << error;
    // With the time scale at zero the game clock stands still, so an answer can come only if the
    // latency is counted on unscaled time.
    World().GetTime().SetTimeScale(0.0f);
    ads::admob::InterstitialAd ad(World(), ads::admob::kTestInterstitialUnit);
    int loaded = 0;
    // The returned handle keeps the handler subscribed, so it has to stay in scope until the
    // answer is due.
    auto on = ad.OnAdLoaded.Add([&] { ++loaded; });
    ad.LoadAd({});
    // 54 frames, just short of the 1 s latency; the 12 frames further down bring the total to 66,
    // or 1.1 s, just past it.
    Seconds(0.9);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ad.IsLoaded());
    Seconds(0.2);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_EQ(Backend().ActivityOf(Network::AdMob, Format::Interstitial).loads, 1);
}

TEST_F(AdBackendTest, TheSameSeedFillsTheSameRequestsAndTheFillIsRoughlyKept) {
    // Setting the seed starts the draw sequence afresh, which is why a second run with 7 can
    // repeat the first although requests were made in between. The result is a string with one
    // character per answer, '1' for filled and '0' for not.
    const auto run = [&](std::uint32_t seed) {
        std::string error;
        EXPECT_TRUE(Backend().ChangeSetting(Network::AppLovin, "fill", "0.5", error));
        EXPECT_TRUE(
            Backend().ChangeSetting(Network::AppLovin, "seed", std::to_string(seed), error));
        EXPECT_TRUE(Backend().ChangeSetting(Network::AppLovin, "latency", "0", error));
        std::string pattern;
        for (int i = 0; i < 200; ++i) {
            Backend().Request(
                Network::AppLovin, Format::Interstitial, "unit",
                [&](const AdBackend::Answer& a) { pattern += a.Filled() ? '1' : '0'; });
        }
        // With no latency one frame delivers the answers. It must run before the return, because
        // the callbacks write to the local pattern by reference.
        Frames(1);
        return pattern;
    };
    const std::string first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
    const auto filled = std::count(first.begin(), first.end(), '1');
    // Half of 200 requests is 100, with a standard deviation of about 7, so the limits lie some
    // four deviations out. The seed is fixed, so the count does not vary from run to run.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
}

// Each row changes one setting and names the failure it should lead to. The two invalid units ask
// for a fill of 1, so a refusal there cannot be put down to a lack of ads.
TEST_F(AdBackendTest, FailuresTellWhy) {
    struct Case {
        const char* unit;
        const char* setting;
        const char* value;
        AdBackend::Failure failure;
        int code;
    } cases[] = {
        {"", "fill", "1", AdBackend::Failure::InvalidUnit, 0},
        {"YOUR_AD_UNIT_ID", "fill", "1", AdBackend::Failure::InvalidUnit, 0},
        {"unit", "fill", "0", AdBackend::Failure::NoFill, 0},
        {"unit", "offline", "on", AdBackend::Failure::NoNetwork, 0},
        {"unit", "error", "-1009", AdBackend::Failure::Forced, -1009},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.setting + " " + c.value);
        ads::NetworkSettings fresh;
        fresh.latency = 0.0;
        // Replacing the whole settings undoes the row before; otherwise "offline" switched on in
        // the fourth row would still hold in the fifth and hide the forced error.
        Backend().ReplaceSettings(Network::AppLovin, fresh);
        std::string error;
        ASSERT_TRUE(Backend().ChangeSetting(Network::AppLovin, c.setting, c.value, error)) << error;
        AdBackend::Answer got;
        Backend().Request(Network::AppLovin, Format::Banner, c.unit,
                          [&](const AdBackend::Answer& a) { got = a; });
        Frames(1);
        EXPECT_FALSE(got.Filled());
        EXPECT_EQ(got.failure, c.failure);
        // A forced error hands back the number it was set to, here -1009; the other failures carry
        // 0.
        EXPECT_EQ(got.code, c.code);
    }
}

TEST_F(AdBackendTest, AShownInterstitialCoversTheScreenPausesTheAudioAndClosesItselfHeadless) {
    std::string error;
    ASSERT_TRUE(Backend().ChangeSetting(Network::AdMob, "latency", "0", error));
    ads::admob::InterstitialAd ad(World(), ads::admob::kTestInterstitialUnit);
    std::vector<std::string> events;
    auto a = ad.OnAdOpening.Add([&] { events.push_back("opening"); });
    auto b = ad.OnAdClosed.Add([&] { events.push_back("closed"); });
    ad.LoadAd({});
    Frames(1);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    // Show takes the screen and uses up the loaded ad at once, before any frame has run; the
    // opening event is looked for after the next frame.
    EXPECT_TRUE(Backend().FullScreenShowing());
    EXPECT_FALSE(ad.IsLoaded()) << "a shown ad is used up";
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    EXPECT_TRUE(engine::Canvas::OverlayHolds(World()));
    EXPECT_TRUE(engine->Audio().IsPaused());
    EXPECT_TRUE(Backend().AnyVisible(Network::AdMob, Format::Interstitial));

    // The display time is read from the settings, so the test follows a changed default; the extra
    // 0.1 s adds six frames of margin. Nobody presses anything here: the ad closes by itself and
    // gives back the input and the audio.
    Seconds(Backend().Settings(Network::AdMob).interstitialSeconds + 0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_FALSE(Backend().FullScreenShowing());
    EXPECT_FALSE(engine::Canvas::OverlayHolds(World()));
    EXPECT_FALSE(engine->Audio().IsPaused());
}

TEST_F(AdBackendTest, ARewardedVideoPaysWhenWatchedAndNotWhenSkipped) {
    ads::MaxSdk& max = ads::MaxSdk::Of(World());
    // The SDK is initialised and given a frame before the first load is asked for.
    max.InitializeSdk();
    Frames(1);
    std::string error;
    ASSERT_TRUE(Backend().ChangeSetting(Network::AppLovin, "latency", "0", error));
    int rewards = 0;
    int hidden = 0;
    auto r =
        max.OnRewardedAdReceivedRewardEvent.Add([&](const std::string&, const ads::MaxSdk::Reward&,
                                                    const ads::MaxSdk::AdInfo&) { ++rewards; });
    auto h = max.OnRewardedAdHiddenEvent.Add(
        [&](const std::string&, const ads::MaxSdk::AdInfo&) { ++hidden; });

    // The first round watches the video to its end and the second cuts it short. Both hide the ad
    // but one pays, hence 1 reward and 2 hidden events below.
    for (const bool skip : {false, true}) {
        // Loaded anew in each round, since the ad from the round before has already been shown.
        max.LoadRewardedAd("rewarded");
        Frames(1);
        ASSERT_TRUE(max.IsRewardedAdReady("rewarded"));
        max.ShowRewardedAd("rewarded");
        Frames(2);
        if (skip) {
            ASSERT_TRUE(Backend().EndFullScreen(Network::AppLovin, error)) << error;
            Frames(1);
        } else {
            Seconds(Backend().Settings(Network::AppLovin).rewardedSeconds + 0.1);
        }
    }
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(hidden, 2);
    // The skipped ad has already gone, so ending it again is refused with a reason and changes
    // neither count.
    EXPECT_FALSE(Backend().EndFullScreen(Network::AppLovin, error));
    EXPECT_EQ(error, "no ad is on the screen");
}

// Two lifetimes are tried while a load is still pending: first the ad object goes together with
// its handler, then the handler alone goes and the ad stays.
TEST_F(AdBackendTest, NothingReachesAHandlerOrAnAdObjectThatIsGone) {
    std::string error;
    ASSERT_TRUE(Backend().ChangeSetting(Network::AdMob, "latency", "0.5", error));
    int calls = 0;
    {
        auto ad = std::make_unique<ads::admob::InterstitialAd>(World(),
                                                               ads::admob::kTestInterstitialUnit);
        // Declared after the ad, so it is destroyed first: the subscription ends while the ad
        // still exists.
        auto on = ad->OnAdLoaded.Add([&] { ++calls; });
        ad->LoadAd({});
    }
    ads::admob::InterstitialAd kept(World(), ads::admob::kTestInterstitialUnit);
    {
        auto on = kept.OnAdLoaded.Add([&] { ++calls; });
        kept.LoadAd({});
    }
    // Twice the 0.5 s latency, so both answers have fallen due by the time the count is checked.
    Seconds(1.0);
    EXPECT_EQ(calls, 0);
    // Losing the handler does not cancel the request: the surviving ad still becomes loaded.
    EXPECT_TRUE(kept.IsLoaded());
}

}  // namespace
